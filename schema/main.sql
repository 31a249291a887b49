/*
  KESTOR — main database of a department (or of a regional directorate).

  Firebird 3, dialect 3. The database is created by the script runner with
  DEFAULT CHARACTER SET WIN1251; every text column therefore stores WIN1251.

  Conventions
  - Operational tables are keyed by the owning department ID_RAION and a record
    number UNI (or COD) taken from the table's own generator.
  - Every exchanged / operational table carries STAT INTEGER, the change stamp
    (number of the current statistics day), filled by the triggers of section 14.
  - Flags are CHAR(1) "Y"/"N" (an empty value counts as "N"); 1/0 flags are
    SMALLINT. Money is NUMERIC(15,2).
  - The schema corresponds to build 29 ("v14.04(30):29"): the columns, tables,
    generators and indexes that the upgrade to build 29 would add already
    exist, with the widened lengths.

  Contents
    1. Configuration, departments, inspectors, statistics days
    2. Reference tables (AGS_*, MASTER, TYPE_OBJECT, OKVED ...)
    3. Settlements, streets, municipal formations
    4. Organisations, licences, risk assessments, declarations
    5. Objects and their sub-records, territories, passports
    6. Inspections, acts, prescriptions, letters, commissions
    7. Journals: training, fire-proofing, consultations, fires, propaganda
    8. Administrative practice and fines
    9. Exchange, portable copy, remarks to the developers
   10. Document numbering (SERIAL_NOM and GET_SERIAL_NOM)
   11. Generators
   12. Indexes
   13. Rows the schema itself requires
   14. Change stamps and deletion orders of the exchanged tables
*/

SET SQL DIALECT 3;

/* ==========================================================================
   1. Configuration, departments, inspectors, statistics days
   ========================================================================== */

/* One row per department; COD = subject code + two-digit region code +
   three-digit number. NAME holds the full name, FULL_NAME the short one. */
CREATE TABLE DISP_RAION (
    COD                INTEGER NOT NULL,
    NAME               VARCHAR(500),
    FULL_NAME          VARCHAR(500),
    SHORT_NAME         VARCHAR(100),
    FIO_NACH           VARCHAR(500),
    ADRES              VARCHAR(100),
    TEL                VARCHAR(30),
    PATH               VARCHAR(100),
    HELPLINE           VARCHAR(500),
    INSPEK_ALL         INTEGER,
    INSPEK_NEKOMPLEKT  INTEGER,
    KND_NAMENKALTUR    VARCHAR(20),
    OKATO              VARCHAR(20),
    TIP_BD             INTEGER,
    MODE_WORK          SMALLINT,
    TIP_NUMERIC        SMALLINT,
    TIP_NUMERIC_DAP    INTEGER,
    COD_PREDOK         INTEGER,
    VERSION            VARCHAR(100),
    SEND_DATE          DATE,
    PH                 INTEGER,
    ZONA               INTEGER,
    KOLCHEL            INTEGER,
    SF                 VARCHAR(150),
    SM                 VARCHAR(150),
    GOROD              VARCHAR(1),
    STAT               INTEGER,
    CONSTRAINT PK_DISP_RAION PRIMARY KEY (COD)
);

/* Program-wide paths and web roots; exactly one row. */
CREATE TABLE NASTR (
    UNI            INTEGER NOT NULL,
    TYP_NSIS       SMALLINT,
    PATHPCKGPN     VARCHAR(500),
    PATHYEAR       VARCHAR(500),
    PATHOLDYEAR    VARCHAR(500),
    PATH_AIS       VARCHAR(500),
    PATH_SAVE_DOC  VARCHAR(500),
    CONSTRAINT PK_NASTR PRIMARY KEY (UNI)
);

/* Territorial body of a region, keyed by the first three digits of the
   department code. */
CREATE TABLE NASTR_ORGAN_ZEMK (
    ID_RAION_SOCR  VARCHAR(3) NOT NULL,
    NAME           VARCHAR(500),
    ADRES          VARCHAR(500),
    TEL            VARCHAR(100),
    FAX            VARCHAR(100),
    MAIL           VARCHAR(100),
    FIO            VARCHAR(200),
    DOLG           VARCHAR(250),
    ZVAN           VARCHAR(100),
    CONSTRAINT PK_NASTR_ORGAN_ZEMK PRIMARY KEY (ID_RAION_SOCR)
);

/* Regions (two-character code = 2nd and 3rd digit of a department code). */
CREATE TABLE REGINA (
    CODE  VARCHAR(2) NOT NULL,
    NAME  VARCHAR(200),
    CONSTRAINT PK_REGINA PRIMARY KEY (CODE)
);

/* Subjects (leading digits of a department code). */
CREATE TABLE AGS_SUBJECT (
    CODE  INTEGER NOT NULL,
    NAME  VARCHAR(200),
    CONSTRAINT PK_AGS_SUBJECT PRIMARY KEY (CODE)
);

/* Inspectors = users. The personal password is part of the key, so two
   inspectors of one department cannot share a password. Stored as typed. */
CREATE TABLE FIO (
    ID_RAION    INTEGER NOT NULL,
    F_PASSWORD  VARCHAR(30) NOT NULL,
    FAM         VARCHAR(50),
    NAME        VARCHAR(50),
    OTCH        VARCHAR(50),
    DOLG        VARCHAR(250),
    ZVAN        VARCHAR(100),
    STATUS      VARCHAR(250),
    TEL         VARCHAR(50),
    SUPER       CHAR(1),
    PODPIS      CHAR(1),
    UVOLEN      CHAR(1),
    PRIM        VARCHAR(500),
    TMP         VARCHAR(60),
    SW_OT       INTEGER,
    K_1  INTEGER, K_2  INTEGER, K_3  INTEGER, K_4  INTEGER, K_5  INTEGER,
    K_6  INTEGER, K_7  INTEGER, K_8  INTEGER, K_9  INTEGER, K_10 INTEGER,
    K_11 INTEGER, K_12 INTEGER, K_13 INTEGER, K_14 INTEGER, K_15 INTEGER,
    K_16 INTEGER, K_17 INTEGER, K_18 INTEGER, K_19 INTEGER, K_20 INTEGER,
    K_21 INTEGER, K_22 INTEGER, K_23 INTEGER, K_24 INTEGER, K_25 INTEGER,
    K_26 INTEGER, K_27 INTEGER, K_28 INTEGER, K_29 INTEGER, K_30 INTEGER,
    K_31 INTEGER, K_32 INTEGER, K_33 INTEGER, K_34 INTEGER,
    STAT        INTEGER,
    CONSTRAINT PK_FIO PRIMARY KEY (ID_RAION, F_PASSWORD)
);

/* Department parameters: counts of objects (entered / counted), row UNI = 1. */
CREATE TABLE OB_NEED_DATA (
    ID_RAION         INTEGER NOT NULL,
    UNI              INTEGER NOT NULL,
    OBJ_EDUC         INTEGER,
    OBJ_EDUC_KND     INTEGER,
    OBJ_HEALTH       INTEGER,
    OBJ_HEALTH_KND   INTEGER,
    OBJ_DEF          INTEGER,
    OBJ_DEF_KND      INTEGER,
    OBJ_HOSPICE      INTEGER,
    OBJ_HOSPICE_KND  INTEGER,
    OBJ_ALL          INTEGER,
    OBJ_ALL_KND      INTEGER,
    STAT             INTEGER,
    CONSTRAINT PK_OB_NEED_DATA PRIMARY KEY (ID_RAION, UNI)
);

/* Statistics days; the newest UNI is the current change stamp. */
CREATE TABLE STATISTICS_DATE (
    UNI       INTEGER NOT NULL,
    CUR_DATE  DATE,
    CONSTRAINT PK_STATISTICS_DATE PRIMARY KEY (UNI)
);

/* Deletion orders of exchanged rows. */
CREATE TABLE STATISTICS_DEL_INFO (
    UNI          INTEGER NOT NULL,
    TABLE_NAME   VARCHAR(31),
    PK_ID_RAION  INTEGER,
    PK_UNI       INTEGER,
    STAT         INTEGER,
    CONSTRAINT PK_STATISTICS_DEL_INFO PRIMARY KEY (UNI)
);

/* Marks: row ID 2, ORG = last statistics day found free of faulty records;
   row ID 1, ORG_LIC = licence import mark. */
CREATE TABLE AGS_COUNT (
    ID       INTEGER NOT NULL,
    ORG      INTEGER,
    ORG_LIC  INTEGER,
    CONSTRAINT PK_AGS_COUNT PRIMARY KEY (ID)
);

/* Exchange settings; exactly one row (it also supplies the constant first
   row of the list of objects of an inspection). */
CREATE TABLE VEXO_SETTINGS (
    FILT           INTEGER NOT NULL,
    DIRECTORYEXE   VARCHAR(500),
    DIRECTORYTEMP  VARCHAR(500),
    DIRECTORYDOC   VARCHAR(500),
    CONSTRAINT PK_VEXO_SETTINGS PRIMARY KEY (FILT)
);

/* ==========================================================================
   2. Reference tables
   ========================================================================== */

/* Code lists: COD = list (1 planned, 2 unscheduled inspection kinds, 3 fire
   kinds, 5 case kinds, 6/8 cancellation and extension, 7 prescription kinds),
   UNICOD = the code stored in documents. */
CREATE TABLE MASTER (
    UNICOD      INTEGER NOT NULL,
    COD         INTEGER,
    FILTER_STR  VARCHAR(20),
    NAME1       VARCHAR(200),
    NAME2       VARCHAR(200),
    NAME3       VARCHAR(1000),
    SRT         INTEGER,
    CONSTRAINT PK_MASTER PRIMARY KEY (UNICOD)
);

CREATE TABLE AGS_TYP_NADZOR (
    UNICOD  INTEGER NOT NULL,
    NAME    VARCHAR(100),
    CONSTRAINT PK_AGS_TYP_NADZOR PRIMARY KEY (UNICOD)
);

/* Object kinds: PARENT = 0 for a kind group, otherwise the group code;
   kinds have three-digit codes (100..999), the first three characters of
   OBJCT.COD_IDENT. */
CREATE TABLE AGS_OB (
    COD     INTEGER NOT NULL,
    PARENT  INTEGER DEFAULT 0 NOT NULL,
    NAME    VARCHAR(500),
    CONSTRAINT PK_AGS_OB PRIMARY KEY (COD)
);

/* Kind groups with the period of planned inspections (OBJCT.VAGN). */
CREATE TABLE AGS_VAG (
    COD     INTEGER NOT NULL,
    NAME    VARCHAR(500),
    PERIOD  SMALLINT,
    CONSTRAINT PK_AGS_VAG PRIMARY KEY (COD)
);

/* Classes of functional fire hazard. */
CREATE TABLE AGS_VED (
    COD    INTEGER NOT NULL,
    NAME   VARCHAR(50),
    NAME1  VARCHAR(500),
    CONSTRAINT PK_AGS_VED PRIMARY KEY (COD)
);

/* Forms of ownership. */
CREATE TABLE AGS_SOB (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(500),
    CONSTRAINT PK_AGS_SOB PRIMARY KEY (COD)
);

/* Property relation of an object. */
CREATE TABLE AGS_OWNER (
    COD    INTEGER NOT NULL,
    NAME   VARCHAR(265),
    NAME1  VARCHAR(840),
    CONSTRAINT PK_AGS_OWNER PRIMARY KEY (COD)
);

/* Legal forms (ID >= 5) and kinds of entrepreneurship (ID 3, 4). */
CREATE TABLE AGS_VID_OB (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(500),
    ID    INTEGER,
    CONSTRAINT PK_AGS_VID_OB PRIMARY KEY (COD)
);

/* Organisation kinds (4..6) and types (7..10, 14..35); ID = display order. */
CREATE TABLE AGS_ORGANIZ (
    COD      INTEGER NOT NULL,
    NAME     VARCHAR(500),
    DESCRIP  VARCHAR(1000),
    ID       INTEGER,
    CONSTRAINT PK_AGS_ORGANIZ PRIMARY KEY (COD)
);

CREATE TABLE AGS_ELSHIT (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(200),
    CONSTRAINT PK_AGS_ELSHIT PRIMARY KEY (COD)
);

CREATE TABLE AGS_TYP_KROVLY (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(200),
    CONSTRAINT PK_AGS_TYP_KROVLY PRIMARY KEY (COD)
);

CREATE TABLE AGS_SOST_PODV (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(200),
    CONSTRAINT PK_AGS_SOST_PODV PRIMARY KEY (COD)
);

/* Civil-defence lists: COD = list number (1 categories, 2 territory groups,
   3 kinds of structure, 4 kinds of property, 5 technical states). */
CREATE TABLE AGS_GO (
    COD     INTEGER NOT NULL,
    UNICOD  INTEGER NOT NULL,
    NAME    VARCHAR(500),
    CONSTRAINT PK_AGS_GO PRIMARY KEY (COD, UNICOD)
);

/* Emergency lists: COD = list number (1 classes). */
CREATE TABLE AGS_CHS (
    COD     INTEGER NOT NULL,
    UNICOD  INTEGER NOT NULL,
    NAME    VARCHAR(500),
    CONSTRAINT PK_AGS_CHS PRIMARY KEY (COD, UNICOD)
);

/* Kinds of emergency, a tree (ID below 1000). */
CREATE TABLE AGS_VID_CHS (
    ID         INTEGER NOT NULL,
    PARENT     INTEGER,
    NAME       VARCHAR(200),
    NODELEVEL  INTEGER,
    FULLPATH   VARCHAR(200),
    CONSTRAINT PK_AGS_VID_CHS PRIMARY KEY (ID)
);

CREATE TABLE AGS_SCALE_CHS (
    ID    INTEGER NOT NULL,
    NAME  VARCHAR(200),
    CONSTRAINT PK_AGS_SCALE_CHS PRIMARY KEY (ID)
);

/* Kinds of fire-protection installations. */
CREATE TABLE AGS_PPA (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(200),
    OBZN  VARCHAR(50),
    CONSTRAINT PK_AGS_PPA PRIMARY KEY (COD)
);

/* Technical states of installations. */
CREATE TABLE PROBAS (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(200),
    CONSTRAINT PK_PROBAS PRIMARY KEY (COD)
);

CREATE TABLE AGS_TERRITORY_VID (
    UNI         INTEGER NOT NULL,
    NAME        VARCHAR(500),
    AGS_OB_COD  INTEGER,
    CONSTRAINT PK_AGS_TERRITORY_VID PRIMARY KEY (UNI)
);

CREATE TABLE AGS_TERRITORY_CATEGORY (
    UNI         INTEGER NOT NULL,
    CATEGORY    VARCHAR(100),
    DEATH       VARCHAR(200),
    DAMAGE      VARCHAR(200),
    TEXT        VARCHAR(2000),
    AGS_OB_COD  INTEGER,
    CONSTRAINT PK_AGS_TERRITORY_CATEGORY PRIMARY KEY (UNI)
);

/* Institution types of complex-safety passports (headers have PID 0/null). */
CREATE TABLE TYPE_OBJECT (
    ID    INTEGER NOT NULL,
    PID   INTEGER,
    TEXT  VARCHAR(500),
    BOOK  SMALLINT,
    OB    INTEGER,
    CONSTRAINT PK_TYPE_OBJECT PRIMARY KEY (ID)
);

/* Methodics of fire-risk assessment. */
CREATE TABLE AGS_METHODICS (
    UNI         INTEGER NOT NULL,
    SHORT_NAME  VARCHAR(200),
    NAME        VARCHAR(1000),
    CONSTRAINT PK_AGS_METHODICS PRIMARY KEY (UNI)
);

/* Licence kinds: 1 risk assessment, 2 fire-safety services. */
CREATE TABLE AGS_VID_LICENCE (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(200),
    CONSTRAINT PK_AGS_VID_LICENCE PRIMARY KEY (COD)
);

/* Economic-activity classifier with the organisation type it implies. */
CREATE TABLE OKVED (
    ID       INTEGER NOT NULL,
    COD      VARCHAR(50),
    NAME     VARCHAR(500),
    COD_TIP  INTEGER,
    CONSTRAINT PK_OKVED PRIMARY KEY (ID)
);

/* Licensed firms. */
CREATE TABLE AGS_LFIRM (
    UNI    INTEGER NOT NULL,
    NAME   VARCHAR(500),
    INN    VARCHAR(12),
    ADRES  VARCHAR(500),
    TEL    VARCHAR(100),
    CONSTRAINT PK_AGS_LFIRM PRIMARY KEY (UNI)
);

/* Kinds of violations: two-level tree per supervision type. */
CREATE TABLE AGS_VID_MEROPR (
    COD         INTEGER NOT NULL,
    PARENT      INTEGER DEFAULT 0,
    NAME        VARCHAR(500),
    NAME1       VARCHAR(200),
    TYP_NADZOR  SMALLINT,
    CONSTRAINT PK_AGS_VID_MEROPR PRIMARY KEY (COD)
);

/* Regulations (normative documents). */
CREATE TABLE AGS_VID_DOC (
    NOM         INTEGER NOT NULL,
    NAIM        VARCHAR(200),
    NAIM_FULL   VARCHAR(2000),
    TYP_NADZOR  SMALLINT,
    ADRES_O     VARCHAR(500),
    ADRES_I     VARCHAR(500),
    CONSTRAINT PK_AGS_VID_DOC PRIMARY KEY (NOM)
);

/* Violation wordings (kept by every department). */
CREATE TABLE AGS_VID_NAR (
    ID_RAION       INTEGER NOT NULL,
    UNI            INTEGER NOT NULL,
    COD_MEROPR     INTEGER,
    NAIMEN         VARCHAR(2000),
    DOC_COD        INTEGER,
    FULL_NAME_DOC  VARCHAR(1000),
    VEDOM          INTEGER DEFAULT 0,
    TYP_NADZOR     SMALLINT,
    STAT           INTEGER,
    CONSTRAINT PK_AGS_VID_NAR PRIMARY KEY (ID_RAION, UNI)
);

/* Kinds of letters (COD > 29) and of representations (COD 1). */
CREATE TABLE AGS_PRED (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(300),
    CONSTRAINT PK_AGS_PRED PRIMARY KEY (COD)
);

/* Results of letters and representations. */
CREATE TABLE AGS_NEISPR_GIDR (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(300),
    CONSTRAINT PK_AGS_NEISPR_GIDR PRIMARY KEY (COD)
);

/* Kinds of propaganda work (25 rows installed with the database). */
CREATE TABLE AGS_AGIT (
    COD        INTEGER NOT NULL,
    NAME       VARCHAR(100),
    PARAM      VARCHAR(100),
    TEXT       VARCHAR(500),
    DOC        VARCHAR(500),
    NPRIM      VARCHAR(500),
    ZAGOLOVOK  INTEGER,
    CONSTRAINT PK_AGS_AGIT PRIMARY KEY (COD)
);

/* Themes of propaganda work. */
CREATE TABLE AGS_TEM (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(300),
    CONSTRAINT PK_AGS_TEM PRIMARY KEY (COD)
);

/* Places of origin of fires: two levels, UNICOD = code (contains "00" for
   a group heading), ORD1 = display order. */
CREATE TABLE AGS_MEST (
    COD     INTEGER NOT NULL,
    PARENT  INTEGER DEFAULT 0 NOT NULL,
    NAME    VARCHAR(300),
    UNICOD  INTEGER,
    ORD1    INTEGER,
    CONSTRAINT PK_AGS_MEST PRIMARY KEY (PARENT, COD)
);

/* Causes of fires, same shape as AGS_MEST. */
CREATE TABLE AGS_PRIC (
    COD     INTEGER NOT NULL,
    PARENT  INTEGER DEFAULT 0 NOT NULL,
    NAME    VARCHAR(300),
    UNICOD  INTEGER,
    ORD1    INTEGER,
    CONSTRAINT PK_AGS_PRIC PRIMARY KEY (PARENT, COD)
);

/* Results of fire inquiries (1..4). */
CREATE TABLE AGS_REZ (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(300),
    CONSTRAINT PK_AGS_REZ PRIMARY KEY (COD)
);

/* Reaction of the fire automatics. */
CREATE TABLE AGS_YPA (
    COD   INTEGER NOT NULL,
    OPIS  VARCHAR(300),
    CONSTRAINT PK_AGS_YPA PRIMARY KEY (COD)
);

/* Consultation references. */
CREATE TABLE AGS_TYP_KONSULT (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(300),
    CONSTRAINT PK_AGS_TYP_KONSULT PRIMARY KEY (COD)
);

CREATE TABLE AGS_TYP_OBR (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(300),
    CONSTRAINT PK_AGS_TYP_OBR PRIMARY KEY (COD)
);

CREATE TABLE AGS_TYP_OTVET (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(300),
    CONSTRAINT PK_AGS_TYP_OTVET PRIMARY KEY (COD)
);

/* Articles of the administrative code; also the appeal decisions 34..38.
   Fine bounds in roubles; an upper bound of 2 is a marker. */
CREATE TABLE AGS_ST (
    COD          INTEGER NOT NULL,
    NUM_PP       INTEGER,
    ST           INTEGER,
    NAME         VARCHAR(200),
    NAME2        VARCHAR(1000),
    NAME3        VARCHAR(2000),
    TEXT         VARCHAR(2000),
    PRIOST       CHAR(1),
    GPN          CHAR(1),
    GO           CHAR(1),
    CHS          CHAR(1),
    OLD          CHAR(1),
    KEM_RASM     CHAR(1),
    ENABLE_PROT  VARCHAR(2),
    SROK_ZAPR    INTEGER,
    FL_L         INTEGER,
    FL_H         INTEGER,
    DOL_L        INTEGER,
    DOL_H        INTEGER,
    UL_L         INTEGER,
    UL_H         INTEGER,
    IP_L         INTEGER,
    IP_H         INTEGER,
    CONSTRAINT PK_AGS_ST PRIMARY KEY (COD)
);

/* Budget classification codes per article (ID_RAION 0 = common rows). */
CREATE TABLE AGS_ST_KBK (
    ID_RAION  INTEGER NOT NULL,
    COD       INTEGER NOT NULL,
    TEXT      VARCHAR(500),
    KBK       VARCHAR(20),
    FEDB      NUMERIC(5,2),
    MESB      NUMERIC(5,2),
    STAT      INTEGER,
    CONSTRAINT PK_AGS_ST_KBK PRIMARY KEY (ID_RAION, COD)
);

/* Kinds of suspension of activity. */
CREATE TABLE AGS_PRIOS (
    COD   INTEGER NOT NULL,
    NAME  VARCHAR(300),
    CONSTRAINT PK_AGS_PRIOS PRIMARY KEY (COD)
);

/* Subjects of remarks to the developers. */
CREATE TABLE AGS_MESSAGE_TYPE (
    ID            INTEGER NOT NULL,
    MESSAGE_TYPE  VARCHAR(50),
    CONSTRAINT PK_AGS_MESSAGE_TYPE PRIMARY KEY (ID)
);

/* ==========================================================================
   3. Settlements, streets, municipal formations
   ========================================================================== */

/* Settlements of a department; ID numbered per department. */
CREATE TABLE PUNKT (
    ID_RAION     INTEGER NOT NULL,
    ID           INTEGER NOT NULL,
    NAME         VARCHAR(200),
    POPULATION   INTEGER,
    SELSOVET     VARCHAR(200),
    MUNICIP      INTEGER,
    CODE         VARCHAR(13),
    KLADR_INDEX  VARCHAR(6),
    GNINMB       VARCHAR(4),
    UNO          VARCHAR(4),
    OCATD        VARCHAR(11),
    STATUS       VARCHAR(1),
    TIMBERLINE   SMALLINT,
    STAT         INTEGER,
    CONSTRAINT PK_PUNKT PRIMARY KEY (ID_RAION, ID)
);

/* Streets of a department; ADR_COD (= UNI when made by the program) is the
   code objects refer to. */
CREATE TABLE NADR (
    ADMRN_COD    INTEGER NOT NULL,
    UNI          INTEGER NOT NULL,
    ADR_COD      INTEGER,
    ABR          VARCHAR(10),
    ADR_NAME     VARCHAR(200),
    NP_COD       INTEGER,
    INFOM_UT     VARCHAR(200),
    CODE         VARCHAR(17),
    KLADR_INDEX  VARCHAR(6),
    GNINMB       VARCHAR(4),
    UNO          VARCHAR(4),
    OCATD        VARCHAR(11),
    WHO_KORR     VARCHAR(50),
    STAT         INTEGER,
    CONSTRAINT PK_NADR PRIMARY KEY (ADMRN_COD, UNI)
);

/* Municipal formations (databases of kind 2). */
CREATE TABLE OB_MUNIC_OFFICE (
    ID_RAION  INTEGER NOT NULL,
    UNI       INTEGER NOT NULL,
    NAME      VARCHAR(500),
    STAT      INTEGER,
    CONSTRAINT PK_OB_MUNIC_OFFICE PRIMARY KEY (ID_RAION, UNI)
);

/* ==========================================================================
   4. Organisations, licences, risk assessments, declarations
   ========================================================================== */

/* Register of legal entities and entrepreneurs. Row COD 0 / ID_RAION 0 is
   the base row "нет организации". */
CREATE TABLE OB_ORGANIZ (
    ID_RAION               INTEGER NOT NULL,
    COD                    INTEGER NOT NULL,
    NAME                   VARCHAR(1000),
    NAME_SOCR              VARCHAR(300),
    VID                    INTEGER,
    VID_ORGANIZ1           INTEGER,
    VID_ORG_FORMA          INTEGER,
    INN                    VARCHAR(12),
    KPP                    VARCHAR(9),
    OGRN                   VARCHAR(15),
    OKATO                  VARCHAR(22),
    DAT_REG                DATE,
    SOST                   VARCHAR(100),
    DATE_INPUT_ABOUT_SOST  DATE,
    FIO_RUK                VARCHAR(100),
    NAME_RUK               VARCHAR(50),
    OTCH_RUK               VARCHAR(50),
    TEL_RUK                VARCHAR(50),
    KOD_GORODA             VARCHAR(100),
    TEL                    VARCHAR(100),
    FAX                    VARCHAR(100),
    EMAIL                  VARCHAR(100),
    ORGAN_REG              VARCHAR(200),
    NAIM_BANK              VARCHAR(200),
    REKV_BANK              VARCHAR(200),
    POCHT_INDEX            VARCHAR(100),
    SUBIEKT_RF             VARCHAR(100),
    NAME_RAION             VARCHAR(100),
    NAME_GOROD             VARCHAR(100),
    NAME_PUNKT             VARCHAR(100),
    UR_ADR                 VARCHAR(100),
    NOM_DOM                VARCHAR(100),
    NOM_KORPUS             VARCHAR(100),
    NOM_KVARTIRA           VARCHAR(100),
    MAIN_VID_DEYAT         VARCHAR(500),
    OKVAD                  VARCHAR(20),
    OKBAD_O                VARCHAR(1100),
    COD_NAL_UCHET          VARCHAR(100),
    NAIMEN_OTPRAVIT        VARCHAR(500),
    SERIYA_SVIDET          VARCHAR(100),
    NOMER_SVIDET           VARCHAR(100),
    DAT_REG_PREKR_DEYAT    DATE,
    VID_REG_PREKR_DEYAT    VARCHAR(500),
    H_COL      INTEGER, H_2OGN    INTEGER, H_3OGN    INTEGER, H_5OGN   INTEGER,
    H_2ET      INTEGER, H_5ET     INTEGER, H_10ET    INTEGER, H_PECH   INTEGER,
    H_GAZ      INTEGER, H_GAZOB   INTEGER, APART     INTEGER, PEOP     INTEGER,
    P_NEEDY    INTEGER, P_INV     INTEGER, P_PENSION INTEGER, P_ALC    INTEGER,
    P_NOTWORK  INTEGER, P_NOTPAY  INTEGER, TGPN_ALL  INTEGER, TGPN_UNS INTEGER,
    TORG_ALL   INTEGER, TORG_UNS  INTEGER, TM_ALL    INTEGER, TM_UNS   INTEGER,
    T_ALL      INTEGER, T_UNS     INTEGER,
    EDIT_US                VARCHAR(100),
    STAT                   INTEGER,
    CONSTRAINT PK_OB_ORGANIZ PRIMARY KEY (COD, ID_RAION)
);

/* Licences of organisations (ID_RAION 0 for imported rows). */
CREATE TABLE OB_ORG_LICENCE (
    ID_RAION       INTEGER NOT NULL,
    UNI            INTEGER NOT NULL,
    INN            VARCHAR(12),
    NAME_ORG       VARCHAR(1000),
    ADRES          VARCHAR(1000),
    VID_DEYAT      INTEGER,
    NAPRAVL_DEYAT  VARCHAR(2000),
    NOM_LIC        VARCHAR(100),
    D_AKRED        DATE,
    SROK_AKRED     VARCHAR(100),
    OSN_START      VARCHAR(200),
    D_PREKR        DATE,
    OSN_PREK       VARCHAR(200),
    STAT           INTEGER,
    CONSTRAINT PK_OB_ORG_LICENCE PRIMARY KEY (ID_RAION, UNI)
);

/* Independent fire-risk assessments of an object. */
CREATE TABLE OB_NOR (
    ID_RAION     INTEGER NOT NULL,
    UNI          INTEGER NOT NULL,
    OBJCT_COD    INTEGER NOT NULL,
    NOM          INTEGER,
    REGIST_NOM   VARCHAR(100),
    REG_ZEMK     DATE,
    SROK_DEISTV  DATE,
    RESULT       SMALLINT,
    INN          VARCHAR(12),
    FIO_LIC      VARCHAR(2000),
    METHOD       SMALLINT,
    POD_OBJ      VARCHAR(100),
    FAM          VARCHAR(25),
    STAT         INTEGER,
    CONSTRAINT PK_OB_NOR PRIMARY KEY (ID_RAION, UNI)
);

/* Fire-safety declarations of an object. */
CREATE TABLE OB_DECLAR (
    ID_RAION    INTEGER NOT NULL,
    UNI         INTEGER NOT NULL,
    OBJCT_COD   INTEGER,
    NOM         VARCHAR(50),
    DAT_NOM     TIMESTAMP,
    FIO_CREATE  VARCHAR(500),
    SOST        SMALLINT,
    DOP_INFO    VARCHAR(2000),
    FAM         VARCHAR(50),
    STAT        INTEGER,
    CONSTRAINT PK_OB_DECLAR PRIMARY KEY (ID_RAION, UNI)
);

/* ==========================================================================
   5. Objects and their sub-records, territories, passports
   ========================================================================== */

/* Supervised objects. COD_IDENT = three-digit kind code + value of GEN_OBJCT
   taken when the kind was assigned (at most 10 characters). */
CREATE TABLE OBJCT (
    ID_RAION               INTEGER NOT NULL,
    OBJCT_COD              INTEGER NOT NULL,
    COD_IDENT              VARCHAR(10),
    VAGN                   SMALLINT,
    REAL_KND               VARCHAR(10),
    OBJCT_NAME             VARCHAR(200),
    INSPEK                 VARCHAR(25),
    RUKOV                  VARCHAR(1000),
    TELEFON                VARCHAR(50),
    WHO_KOR                VARCHAR(25),
    NADZOR_GPN             CHAR(1),
    NADZOR_GO              CHAR(1),
    NADZOR_CHS             CHAR(1),
    KVO                    SMALLINT,
    ARJ                    CHAR(1),
    DATE_ARJ               DATE,
    DATE_CREAT             DATE,
    VEDOM                  INTEGER,
    RANK                   VARCHAR(2),
    INN                    VARCHAR(12),
    COD_ORGANIZ            INTEGER,
    SOBSTV                 SMALLINT,
    OWNER                  SMALLINT,
    VID_ORG                INTEGER,
    VID_OB                 INTEGER,
    VID_ORGANIZ1           INTEGER,
    ADR_COD                INTEGER,
    NP_COD                 INTEGER,
    DOM                    VARCHAR(9),
    KORP                   VARCHAR(10),
    LITER                  VARCHAR(10),
    ADMRN_COD              INTEGER,
    ID_TERRITORY           INTEGER,
    NOM_IN_TERRITORY       INTEGER,
    PCHCOD_RW              SMALLINT,
    DIST_PCH               DECIMAL(18,2),
    AREA                   INTEGER,
    CREATE_YEAR            INTEGER,
    MAJOR_REPEARS          INTEGER,
    ETAG                   VARCHAR(10),
    OGNEST                 VARCHAR(2),
    GAZ                    SMALLINT,
    CHERDAK                SMALLINT,
    PODVAL                 SMALLINT,
    ADPI                   SMALLINT,
    PKB                    SMALLINT,
    TIMBERLINE             CHAR(1),
    SOST_PODV              SMALLINT,
    SOVM_PODV              CHAR(1),
    PODV_PER_SG            CHAR(1),
    ETAG_PER_SG            CHAR(1),
    TYP_KROVL              SMALLINT,
    ELSHIT                 SMALLINT,
    INFSTROEN              VARCHAR(4500),
    INFORM                 VARCHAR(2000),
    VID_PO                 VARCHAR(2000),
    KATEG_GO               SMALLINT,
    TERR_GO                SMALLINT,
    CLASS_CHS              SMALLINT,
    LUDI                   INTEGER,
    DETI                   INTEGER,
    MAMA                   INTEGER,
    RW                     INTEGER,
    NOSIM                  SMALLINT,
    PERS_AL                SMALLINT,
    SDJAV                  SMALLINT,
    CH_STROEN              SMALLINT,
    DOM_ALL                SMALLINT,
    DOM_VIS                SMALLINT,
    OPO9                   CHAR(1),
    PROCUROR               CHAR(1),
    STATUS_OBJCT           VARCHAR(100),
    CAPITAL_OGRAGDEN       VARCHAR(100),
    METAL_DOOR             VARCHAR(100),
    PROTECTION_OBJCT       VARCHAR(100),
    VIDEO_OBJCT            VARCHAR(100),
    POLICE_BUTTON          VARCHAR(100),
    ALARM_IN_FIRE_STATION  VARCHAR(100),
    TEL_IN_FIRE_STATION    VARCHAR(100),
    SIGNALLING_POLICE      VARCHAR(100),
    WATTER_SUPPLY          VARCHAR(100),
    EVACUATION_WAY_STATE   VARCHAR(100),
    RESPERATORY_APPRATUS   VARCHAR(100),
    STRETCHER              VARCHAR(100),
    PRIM                   VARCHAR(2000),
    STAT                   INTEGER,
    CONSTRAINT PK_OBJCT PRIMARY KEY (ID_RAION, OBJCT_COD)
);

/* Sub-objects of an object. */
CREATE TABLE POD_OBJ (
    ID_RAION    INTEGER NOT NULL,
    UNI         INTEGER NOT NULL,
    COD_IDENT   VARCHAR(10),
    XAR_STREET  VARCHAR(100),
    KOL_DOM     VARCHAR(50),
    NAME        VARCHAR(500),
    ADR_COD     INTEGER,
    STAT        INTEGER,
    CONSTRAINT PK_POD_OBJ PRIMARY KEY (ID_RAION, UNI)
);

/* Internal water supply; at most one row per object. */
CREATE TABLE OB_VODOPR (
    ID_RAION   INTEGER NOT NULL,
    OBJCT_COD  INTEGER NOT NULL,
    COD_IDENT  VARCHAR(10),
    VODOPROV   SMALLINT,
    ISPR       SMALLINT,
    OBSLUJ     SMALLINT,
    DAT_LAST   DATE,
    KOL_PK     INTEGER,
    DIAM       INTEGER,
    PRIM       VARCHAR(2000),
    STAT       INTEGER,
    CONSTRAINT PK_OB_VODOPR PRIMARY KEY (ID_RAION, OBJCT_COD)
);

/* Fire-protection automatics of an object. */
CREATE TABLE SR_PPA (
    ID_RAION       INTEGER NOT NULL,
    UNI            INTEGER NOT NULL,
    COD_IDENT      VARCHAR(10) NOT NULL,
    TIP            INTEGER,
    NADO           CHAR(1),
    DAT_Y          DATE,
    KOL_PPA        INTEGER,
    T_SOST         INTEGER,
    DAT_P          DATE,
    GOD            INTEGER,
    NOMER          INTEGER,
    POM            VARCHAR(50),
    POD_OBJ        VARCHAR(25),
    FAM            VARCHAR(25),
    INN_PLANNER    VARCHAR(12),
    INN_INSTALL    VARCHAR(12),
    INN_SERVICING  VARCHAR(12),
    N_PR           VARCHAR(12),
    DAT_PROEKT     DATE,
    PLOSAD         VARCHAR(100),
    DAT_TO         DATE,
    TIP_AVTO       VARCHAR(200),
    MER            VARCHAR(200),
    PRGPN          VARCHAR(300),
    TO_PPA         INTEGER,
    MONT           INTEGER,
    PROECT         INTEGER,
    STAT           INTEGER,
    CONSTRAINT PK_SR_PPA PRIMARY KEY (ID_RAION, UNI)
);

/* Civil-defence structures of an object. */
CREATE TABLE GO_OBJCT (
    ID_RAION   INTEGER NOT NULL,
    UNI        INTEGER NOT NULL,
    OBJCT_COD  INTEGER,
    NOM        INTEGER,
    NAME       VARCHAR(500),
    VID        SMALLINT,
    ADRES      VARCHAR(500),
    TEL        VARCHAR(50),
    OTV_FAM    VARCHAR(50),
    OTV_NAME   VARCHAR(50),
    OTV_OTCH   VARCHAR(50),
    INFO       VARCHAR(2000),
    STAT       INTEGER,
    CONSTRAINT PK_GO_OBJCT PRIMARY KEY (ID_RAION, UNI)
);

/* Civil-defence property of an object. */
CREATE TABLE GO_VESHI (
    ID_RAION     INTEGER NOT NULL,
    UNI          INTEGER NOT NULL,
    OBJCT_COD    INTEGER,
    NOM          INTEGER,
    DT           DATE,
    VID          SMALLINT,
    NORMA_POLOG  INTEGER,
    FACT_NALICH  INTEGER,
    SOST         SMALLINT,
    INFO         VARCHAR(2000),
    STAT         INTEGER,
    CONSTRAINT PK_GO_VESHI PRIMARY KEY (ID_RAION, UNI)
);

/* Emergencies at an object. */
CREATE TABLE CHS_OBG (
    ID_RAION   INTEGER NOT NULL,
    UNI        INTEGER NOT NULL,
    COD_IDENT  VARCHAR(10),
    DATE_ZVK   DATE,
    TIME_ZVK   TIME,
    DATE_LIC   DATE,
    TIME_LIC   TIME,
    NAME       VARCHAR(300),
    ID_VIDCHS  INTEGER,
    ID_SCALE   INTEGER,
    REASON     VARCHAR(300),
    GIB        INTEGER,
    TRAVM      INTEGER,
    YSCHERB    NUMERIC(15,2),
    SPASENO    INTEGER,
    FAM        VARCHAR(25),
    TEXT       VARCHAR(3000),
    STAT       INTEGER,
    CONSTRAINT PK_CHS_OBG PRIMARY KEY (ID_RAION, UNI)
);

/* Territories (transport infrastructure and others). */
CREATE TABLE OB_TERRITORY (
    ID_RAION  INTEGER NOT NULL,
    UNI       INTEGER NOT NULL,
    NAME      VARCHAR(1000),
    VID       INTEGER,
    KATEG     INTEGER,
    SOBSTV    INTEGER,
    INN       VARCHAR(12),
    NP_COD    INTEGER,
    ADR_COD   INTEGER,
    DOM       VARCHAR(9),
    KORP      VARCHAR(10),
    LITER     VARCHAR(10),
    STAT      INTEGER,
    CONSTRAINT PK_OB_TERRITORY PRIMARY KEY (ID_RAION, UNI)
);

/* Complex-safety passports; choice columns store the chosen text. */
CREATE TABLE OB_PASPORT_OBJ (
    ID_RAION                      INTEGER NOT NULL,
    UNI                           INTEGER NOT NULL,
    OBJCT_COD                     INTEGER,
    COD_IDENT                     VARCHAR(10),
    TYPE_OBJ                      INTEGER,
    ADRESURLICO                   VARCHAR(1000),
    STATUS_OBJ                    VARCHAR(100),
    CAPITAL_OGRAGDEN              VARCHAR(100),
    METAL_DOOR                    VARCHAR(100),
    PROTECTION_OBJ                VARCHAR(100),
    VIDEO_OBJ                     VARCHAR(100),
    SIGNALLING_FIRE               VARCHAR(100),
    TYPE_SIGNALLING_FIRE          VARCHAR(100),
    SIGNALLING_POLICE             VARCHAR(100),
    POLICE_BUTTON                 VARCHAR(100),
    SYSTEM_EVAC                   VARCHAR(100),
    TYPE_SYSTEM_EVAC              VARCHAR(100),
    ALARM_IN_FIRE_STATION         VARCHAR(100),
    SPOSOB_ALARM_IN_FIRE_STATION  VARCHAR(100),
    KOLSRSYSPRZ_PR                INTEGER,
    KOLSRSYSPRZ_PRL               INTEGER,
    KOLSRSYSPRZ_BPR               INTEGER,
    KOLSRSYSPRZ_BPRL              INTEGER,
    KOLSRSYSPRZ_BPRZEMK           INTEGER,
    KOLSRSYSPRZ_BPRZEMKL          INTEGER,
    TEL_IN_FIRE_STATION           VARCHAR(100),
    OUT_WATTER_SUPPLY             VARCHAR(100),
    WATTER_SUPPLY                 VARCHAR(100),
    EVACUATION_WAY_STATE          VARCHAR(100),
    RESPERATORY_APPRATUS          VARCHAR(100),
    STRETCHER                     VARCHAR(100),
    DIST_PCH                      NUMERIC(9,2),
    PATIENTS                      INTEGER,
    STAFFS                        INTEGER,
    PRIM                          VARCHAR(2000),
    FAM                           VARCHAR(50),
    NPB                           VARCHAR(200),
    FIO_SOOB                      VARCHAR(200),
    DATE_SOOB                     DATE,
    DATE_INS                      DATE,
    STAT                          INTEGER,
    CONSTRAINT PK_OB_PASPORT_OBJ PRIMARY KEY (ID_RAION, UNI)
);

/* ==========================================================================
   6. Inspections, acts, prescriptions, letters, commissions
   ========================================================================== */

/* Inspections (orders). */
CREATE TABLE PROV_OB (
    ID_RAION         INTEGER NOT NULL,
    UNI              INTEGER NOT NULL,
    COD_IDENT        VARCHAR(10),
    COD_IDENT_OBJCT  VARCHAR(10),
    TIP_P            INTEGER,
    TYP_NADZOR       SMALLINT,
    NOM              INTEGER,
    NOM_GOD          INTEGER,
    SOVMESTNO        VARCHAR(500),
    FAM_VINES        VARCHAR(50),
    DAT_VINES        DATE,
    DAT_P            DATE,
    DATE_PROCURAT    DATE,
    NOM_PROCURAT     VARCHAR(50),
    DAT_BEG          DATE,
    DOCUMENTAR       CHAR(1),
    NTO              CHAR(1),
    KOL_D            INTEGER,
    KOL_HOURS        NUMERIC(9,2),
    PRIM             VARCHAR(2000),
    DAT_F            DATE,
    DAT_OTKAZ        DATE,
    MOTIVE_OTKAZ     INTEGER,
    UNI_PREDP        INTEGER,
    POD_OBJ          VARCHAR(100),
    FAM              VARCHAR(50),
    COD_REYD         INTEGER,
    PROV_ZD          INTEGER,
    PROV_KV          INTEGER,
    PROV_CHERDAK     INTEGER,
    PROV_PODVAL      INTEGER,
    STAT             INTEGER,
    CONSTRAINT PK_PROV_OB PRIMARY KEY (ID_RAION, UNI)
);

/* Objects covered by an inspection order. */
CREATE TABLE OB_PROV_TO_OBJCT (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    UNI_PROVERKA  INTEGER,
    COD_IDENT     VARCHAR(10),
    STAT          INTEGER,
    CONSTRAINT PK_OB_PROV_TO_OBJCT PRIMARY KEY (ID_RAION, UNI)
);

/* Inspection acts. */
CREATE TABLE OB_ACT (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    UNI_PROVERKA  INTEGER,
    COD_IDENT     VARCHAR(10),
    TIP_O         INTEGER,
    TYP_NADZOR    SMALLINT,
    NOM           INTEGER,
    NOM_GOD       INTEGER,
    BLANC_NOM     VARCHAR(99),
    DAT           DATE,
    DAT_VIP       DATE,
    KOL_M         INTEGER,
    FAM           VARCHAR(50),
    POD_OBJ       VARCHAR(100),
    PRIM          VARCHAR(2000),
    STAT          INTEGER,
    CONSTRAINT PK_OB_ACT PRIMARY KEY (ID_RAION, UNI)
);

/* Violation items of an act (ACT = OB_ACT.UNI). */
CREATE TABLE ACT_NAR (
    ID_RAION       INTEGER NOT NULL,
    COD            INTEGER NOT NULL,
    ACT            INTEGER,
    NUM_PP         INTEGER,
    COD_MEROPR     INTEGER,
    NAME           VARCHAR(500),
    NAIMEN         VARCHAR(2000),
    DOC_COD        INTEGER,
    FULL_NAME_DOC  VARCHAR(1000),
    MESTO_NAR      VARCHAR(500),
    COD_IDENT      VARCHAR(10),
    OTV_LISO       VARCHAR(500),
    STAT           INTEGER,
    CONSTRAINT PK_ACT_NAR PRIMARY KEY (ID_RAION, COD)
);

/* Prescriptions. */
CREATE TABLE OB_PREDP (
    ID_RAION         INTEGER NOT NULL,
    UNI              INTEGER NOT NULL,
    UNI_PROVERKA     INTEGER,
    COD_IDENT        VARCHAR(10),
    COD_IDENT_OBJCT  VARCHAR(10),
    TIP_O            INTEGER,
    TYP_NADZOR       SMALLINT,
    NOM              INTEGER,
    NOM_GOD          INTEGER,
    BLANC_NOM        VARCHAR(99),
    DAT              DATE,
    DAT_VIEP         DATE,
    VID              INTEGER,
    KOL_M            INTEGER,
    DAT_K_P          DATE,
    KOL_NV           INTEGER,
    PROZ             INTEGER,
    FAM              VARCHAR(50),
    INSPEK           VARCHAR(50),
    POD_OBJ          VARCHAR(100),
    PRIM             VARCHAR(2000),
    OTCHISL          VARCHAR(100),
    STAT             INTEGER,
    CONSTRAINT PK_OB_PREDP PRIMARY KEY (ID_RAION, UNI)
);

/* Measures of a prescription (PREDP = OB_PREDP.UNI). */
CREATE TABLE AGS_WORK (
    ID_RAION       INTEGER NOT NULL,
    COD            INTEGER NOT NULL,
    PREDP          INTEGER,
    NUM_PP         INTEGER,
    COD_MEROPR     INTEGER,
    NAME           VARCHAR(500),
    NAIMEN         VARCHAR(2000),
    DOC_COD        INTEGER,
    FULL_NAME_DOC  VARCHAR(1000),
    MESTO_NAR      VARCHAR(500),
    COD_IDENT      VARCHAR(10),
    SROK_VIP       DATE,
    DATE_VIP       DATE,
    FILT           INTEGER,
    STAT           INTEGER,
    CONSTRAINT PK_AGS_WORK PRIMARY KEY (ID_RAION, COD)
);

/* Information letters (COD_P > 29) and representations (COD_P = 1). */
CREATE TABLE OB_PRED (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    COD_P         INTEGER,
    N_ISX         VARCHAR(50),
    DAT_S         DATE,
    DAT_P         DATE,
    TEXT          VARCHAR(2000),
    DAT_OTVET     DATE,
    N_VX          INTEGER,
    OUT_ORG       SMALLINT,
    NOM           INTEGER,
    N_ADM         INTEGER,
    TIP_O         INTEGER,
    UNI_PROVERKA  INTEGER,
    GOD           INTEGER,
    COD_IDENT     VARCHAR(10),
    POD_OBJ       VARCHAR(100),
    FAM           VARCHAR(50),
    PRIM          VARCHAR(2000),
    TYP_NADZOR    SMALLINT,
    STAT          INTEGER,
    CONSTRAINT PK_OB_PRED PRIMARY KEY (ID_RAION, UNI)
);

/* Members of an inspection commission (TABLE_FILT = 'PROV_OB'). */
CREATE TABLE COMMISSION_INSPEK (
    ID_RAION     INTEGER NOT NULL,
    UNI          INTEGER NOT NULL,
    TABLE_FILT   VARCHAR(50),
    UNI_FILT     INTEGER,
    FAM          VARCHAR(100),
    NAME         VARCHAR(100),
    OTCH         VARCHAR(100),
    DOLG         VARCHAR(250),
    STATUS       VARCHAR(250),
    PRETSEDATEL  CHAR(1),
    TEXT         VARCHAR(2000),
    STAT         INTEGER,
    CONSTRAINT PK_COMMISSION_INSPEK PRIMARY KEY (ID_RAION, UNI)
);

/* Experts of an inspection or a risk assessment. */
CREATE TABLE COMMISSION_EXPERT (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    TABLE_FILT    VARCHAR(50),
    UNI_FILT      INTEGER,
    FAM           VARCHAR(100),
    NAME          VARCHAR(100),
    OTCH          VARCHAR(100),
    DOLG          VARCHAR(250),
    STATUS        VARCHAR(250),
    ORGAN_AKKRED  VARCHAR(1000),
    REKV_AKKRED   VARCHAR(1000),
    D_START       DATE,
    D_END         DATE,
    PASPORT       VARCHAR(50),
    TEXT          VARCHAR(2000),
    STAT          INTEGER,
    CONSTRAINT PK_COMMISSION_EXPERT PRIMARY KEY (ID_RAION, UNI)
);

/* Complaints about objects. */
CREATE TABLE OB_GALOB (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    COD_IDENT     VARCHAR(10),
    POD_OBJ       VARCHAR(100),
    UNI_PROVERKA  INTEGER,
    DAT           DATE,
    NOM           VARCHAR(50),
    FIO_GAL       VARCHAR(500),
    TEXT          VARCHAR(2000),
    RESUL         VARCHAR(2000),
    FAM           VARCHAR(50),
    TYP_NADZOR    SMALLINT,
    STAT          INTEGER,
    CONSTRAINT PK_OB_GALOB PRIMARY KEY (ID_RAION, UNI)
);

/* Suspensions of activity. */
CREATE TABLE OB_PROST (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    COD_IDENT     VARCHAR(10),
    POD_OBJ       VARCHAR(100),
    UNI_PROVERKA  INTEGER,
    VID_PROT      INTEGER,
    DAT_BEG       DATE,
    DAT_END       DATE,
    TEXT          VARCHAR(2000),
    FAM           VARCHAR(50),
    TYP_NADZOR    SMALLINT,
    STAT          INTEGER,
    CONSTRAINT PK_OB_PROST PRIMARY KEY (ID_RAION, UNI)
);

/* Guarantee letters. */
CREATE TABLE OB_GAR_P (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    COD_IDENT     VARCHAR(10),
    POD_OBJ       VARCHAR(100),
    UNI_PROVERKA  INTEGER,
    DAT           DATE,
    NOM           VARCHAR(50),
    SROK          DATE,
    TEXT          VARCHAR(2000),
    FAM           VARCHAR(50),
    TYP_NADZOR    SMALLINT,
    STAT          INTEGER,
    CONSTRAINT PK_OB_GAR_P PRIMARY KEY (ID_RAION, UNI)
);

/* Raids (joint sweeps); PROV_OB.COD_REYD refers to them. */
CREATE TABLE OB_REYD (
    ID_RAION  INTEGER NOT NULL,
    UNI       INTEGER NOT NULL,
    NAME      VARCHAR(500),
    DAT_BEG   DATE,
    DAT_END   DATE,
    PRIM      VARCHAR(2000),
    FAM       VARCHAR(50),
    STAT      INTEGER,
    CONSTRAINT PK_OB_REYD PRIMARY KEY (ID_RAION, UNI)
);

/* Agreements (approvals) issued for objects. */
CREATE TABLE OB_SOGL (
    ID_RAION    INTEGER NOT NULL,
    UNI         INTEGER NOT NULL,
    COD_IDENT   VARCHAR(10),
    POD_OBJ     VARCHAR(100),
    DAT         DATE,
    NOM         VARCHAR(50),
    TEXT        VARCHAR(2000),
    FAM         VARCHAR(50),
    TYP_NADZOR  SMALLINT,
    STAT        INTEGER,
    CONSTRAINT PK_OB_SOGL PRIMARY KEY (ID_RAION, UNI)
);

/* ==========================================================================
   7. Journals: training, fire-proofing, consultations, fires, propaganda
   ========================================================================== */

/* Training of officials. */
CREATE TABLE OB_OBUH (
    ID_RAION    INTEGER NOT NULL,
    UNI         INTEGER NOT NULL,
    NOMER       INTEGER,
    GOD         INTEGER,
    TYP_NADZOR  SMALLINT,
    COD_IDENT   VARCHAR(10),
    POD_OBJ     VARCHAR(50),
    FAM         VARCHAR(25),
    DAT_NAPR    DATE,
    DAT_OBUH    DATE,
    DOLGN       VARCHAR(25),
    FIO         VARCHAR(40),
    N_DOC       VARCHAR(25),
    INN         VARCHAR(12),
    FIRMA       VARCHAR(500),
    STAT        INTEGER,
    CONSTRAINT PK_OB_OBUH PRIMARY KEY (ID_RAION, UNI)
);

/* Fire-proofing works. */
CREATE TABLE OB_PROP (
    ID_RAION   INTEGER NOT NULL,
    UNI        INTEGER NOT NULL,
    NOMER      INTEGER,
    COD_IDENT  VARCHAR(10),
    POD_OBJ    VARCHAR(50),
    FAM        VARCHAR(25),
    DAT_PROP   DATE,
    DAT_K_P    DATE,
    SOSTAV     VARCHAR(100),
    WHAT_PROP  VARCHAR(100),
    GR_PR      VARCHAR(5),
    PLOSAD     DOUBLE PRECISION,
    VID_PR     VARCHAR(50),
    NADO       CHAR(1),
    INN        VARCHAR(12),
    DAT_PROV   DATE,
    N_IPL      VARCHAR(15),
    PRIM       VARCHAR(800),
    SOST       CHAR(1),
    FIRMA      VARCHAR(500),
    STAT       INTEGER,
    CONSTRAINT PK_OB_PROP PRIMARY KEY (ID_RAION, UNI)
);

/* Consultations of citizens and organisations. */
CREATE TABLE OB_KONSULT (
    ID_RAION          INTEGER NOT NULL,
    UNI               INTEGER NOT NULL,
    DAT               DATE,
    TIM               TIME,
    PLAN_DAT          DATE,
    PLAN_TIM          TIME,
    N_KARTA           VARCHAR(200),
    FIO_GRAGDANINA    VARCHAR(200),
    MESTO_GRAGDANINA  VARCHAR(200),
    ORG_NAME          VARCHAR(1000),
    ORG_INN           VARCHAR(12),
    DOCUMENT          VARCHAR(300),
    VOPROS            VARCHAR(1000),
    SODERGANIE        VARCHAR(1000),
    REHENIE           VARCHAR(1000),
    PRIM              VARCHAR(1000),
    FAM_INSPEK        VARCHAR(200),
    DOLG_INSPEK       VARCHAR(250),
    ZVAN_INSPEK       VARCHAR(100),
    MESTO_PRIEMA      VARCHAR(100),
    TYP_NADZOR        SMALLINT,
    TYP_KONSULT       SMALLINT,
    TYP_OBR           SMALLINT,
    TYP_OTVET         SMALLINT,
    OTVET_DAT         DATE,
    NUM_ISHOD         VARCHAR(300),
    POVTORNO          SMALLINT,
    STAT              INTEGER,
    CONSTRAINT PK_OB_KONSULT PRIMARY KEY (ID_RAION, UNI)
);

/* Fires at objects. MERI holds rich text. */
CREATE TABLE POG_OBG (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    COD_IDENT     VARCHAR(10),
    POD_OBJ       VARCHAR(100),
    UNI_PROVERKA  INTEGER,
    DAT_POG       DATE,
    DAT_RAZ       DATE,
    YSCHERB       NUMERIC(15,2),
    GIB           INTEGER,
    TRAVM         INTEGER,
    ID_MESTO      INTEGER,
    ID_PRICH      INTEGER,
    ID_REZ        INTEGER,
    YPA           INTEGER,
    NYPA          INTEGER,
    MERI          BLOB SUB_TYPE TEXT SEGMENT SIZE 4096,
    FAM           VARCHAR(50),
    STAT          INTEGER,
    CONSTRAINT PK_POG_OBG PRIMARY KEY (ID_RAION, UNI)
);

/* Propaganda work. */
CREATE TABLE AGIT_RAB (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    DAT           DATE,
    VID           INTEGER,
    KOL           INTEGER,
    KOL_L         INTEGER,
    TEMA          INTEGER,
    POD_OBJ       VARCHAR(100),
    FAM           VARCHAR(50),
    TIP_O         INTEGER,
    COD_IDENT     VARCHAR(10),
    PRIM          VARCHAR(2000),
    UNI_PROVERKA  INTEGER,
    TYP_NADZOR    SMALLINT,
    STAT          INTEGER,
    CONSTRAINT PK_AGIT_RAB PRIMARY KEY (ID_RAION, UNI)
);

/* ==========================================================================
   8. Administrative practice and fines
   ========================================================================== */

/* Administrative cases. Text columns without a stated width hold 20. */
CREATE TABLE OB_ADMPR (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    COD_IDENT     VARCHAR(10),
    POD_OBJ       VARCHAR(50),
    UNI_PROVERKA  INTEGER,
    DAT_V         DATE,
    NOM           INTEGER,
    NOM_GOD       INTEGER,
    TYP_NADZOR    SMALLINT,
    TIP_O         INTEGER,
    COD_N         INTEGER,
    LISO          VARCHAR(20),
    FIO_NAK       VARCHAR(200),
    NAK_NAME      VARCHAR(25),
    NAK_OTCH      VARCHAR(25),
    DAT_R         DATE,
    MEST_J        VARCHAR(200),
    FACT_J        VARCHAR(200),
    MEST_RAB_NAK  VARCHAR(200),
    DOLG          VARCHAR(100),
    ZARP_NAK      NUMERIC(15,2),
    DOCUMENT_NAK  VARCHAR(500),
    VID_DOC       INTEGER,
    SERIAY_DOC    VARCHAR(400),
    NOM_DOC       VARCHAR(400),
    DAT_VIDACHI   DATE,
    KEM_VIDAN     VARCHAR(200),
    FAM           VARCHAR(25),
    DOL_N         INTEGER,
    OP_DAT_V1     DATE,
    OP_DAT_V2     DATE,
    OP_DAT_V3     DATE,
    OP_DAT_V3_1   DATE,
    OP_DAT_V4     DATE,
    OP_DAT_V5     DATE,
    OP_DAT_V6     DATE,
    OP_DAT_V7     DATE,
    DAT_PRTCL     DATE,
    DAT_VR        DATE,
    ZAP_DAT_V     DATE,
    ZAP_DAT_VR    DATE,
    DAT_REG       DATE,
    KEM_W_PR      VARCHAR(200),
    WHO_POST      VARCHAR(50),
    TIP_AD_PR     VARCHAR(50),
    VID_PROT      INTEGER,
    SUMMA         NUMERIC(15,2),
    DAT_POST      DATE,
    DAT_VR_POST   DATE,
    NOM1          INTEGER,
    NUM_POST      VARCHAR(20),
    NUM_UNI       INTEGER,
    N_PLAT        VARCHAR(20),
    SUM_PL_1      NUMERIC(15,2),
    DAT_ISP       DATE,
    N_PLAT_2      VARCHAR(20),
    SUM_PL_2      NUMERIC(15,2),
    DAT_PLAT_2    DATE,
    N_PLAT_3      VARCHAR(20),
    SUM_PL_3      NUMERIC(15,2),
    DAT_PLAT_3    DATE,
    WHO_ISP       VARCHAR(11),
    DAT_PRINUD    DATE,
    N_ISH         INTEGER,
    DAT_ISH_SSP   DATE,
    NUM_ISH_SSP   VARCHAR(20),
    OBGALOV       VARCHAR(100),
    PRIM          VARCHAR(100),
    STAT          INTEGER,
    CONSTRAINT PK_OB_ADMPR PRIMARY KEY (ID_RAION, UNI)
);

/* Companion row of a case, exactly one per case (COD = OB_ADMPR.UNI). */
CREATE TABLE OB_ADMDELO (
    ID_RAION           INTEGER NOT NULL,
    UNI                INTEGER NOT NULL,
    COD                INTEGER,
    POST_TIP           SMALLINT,
    NOM_ZAPRET         INTEGER,
    NOM_GOD            INTEGER,
    NARUH              VARCHAR(100),
    PREKR_COD_N        INTEGER,
    TYP_NADZOR         SMALLINT,
    D_PR_D             TIMESTAMP,
    MEST_RASSM_ADR     VARCHAR(100),
    MEST_R_DAT         DATE,
    OP_AGS_VEDOM       VARCHAR(500),
    OP_AGS_FIO_VED     VARCHAR(50),
    AGS_VEDOM_UNI      INTEGER,
    OP_DAT_COPY1       DATE,
    OP_DAT_COPY2       DATE,
    OP_DAT_COPY3       DATE,
    OP_DAT_COPY4       DATE,
    OP_DAT_COPY5       DATE,
    INN                VARCHAR(50),
    KPP                VARCHAR(9),
    OGRN               VARCHAR(20),
    ORGAN_REG          VARCHAR(500),
    NOM_REG_SVED       VARCHAR(50),
    NAIM_BANK          VARCHAR(50),
    REKV_BANK          VARCHAR(200),
    TEL                VARCHAR(50),
    GRAGDANST          VARCHAR(25),
    MESTO_ROGD         VARCHAR(200),
    OBYASN             VARCHAR(500),
    PREDST_FAM         VARCHAR(25),
    PREDST_NAME        VARCHAR(25),
    PREDST_OT          VARCHAR(25),
    PREDST_DAT_R       DATE,
    PREDST_MESTO_ROGD  VARCHAR(200),
    PREDST_MEST_JIT    VARCHAR(200),
    PREDST_DOLG        INTEGER,
    DOLG_PREDST        VARCHAR(100),
    LICHNOST_DOC       VARCHAR(200),
    POLNOMOCH_DOC      VARCHAR(200),
    PRED_VID_DOC       INTEGER,
    PRED_SERIAY_DOC    VARCHAR(400),
    PRED_NOM_DOC       VARCHAR(400),
    PRED_DAT_VIDACHI   DATE,
    PRED_KEM_VIDAN     VARCHAR(200),
    SVIDET_FAM         VARCHAR(25),
    SVIDET_NAME        VARCHAR(25),
    SVIDET_OT          VARCHAR(25),
    SVIDET_ADR         VARCHAR(50),
    SVIDET_FAM1        VARCHAR(25),
    SVIDET_NAME1       VARCHAR(25),
    SVIDET_OT1         VARCHAR(25),
    SVIDET_ADR1        VARCHAR(50),
    POTERP_FAM         VARCHAR(25),
    POTERP_NAME        VARCHAR(25),
    POTERP_OT          VARCHAR(25),
    POTERP_ADR         VARCHAR(50),
    POTERP_FAM1        VARCHAR(25),
    POTERP_NAME1       VARCHAR(25),
    POTERP_OT1         VARCHAR(25),
    POTERP_ADR1        VARCHAR(50),
    PONAT_FAM          VARCHAR(25),
    PONAT_NAME         VARCHAR(25),
    PONAT_OT           VARCHAR(25),
    PONAT_ADR          VARCHAR(50),
    PONAT_FAM1         VARCHAR(25),
    PONAT_NAME1        VARCHAR(25),
    PONAT_OT1          VARCHAR(25),
    PONAT_ADR1         VARCHAR(50),
    IZYAT_VEHI         VARCHAR(500),
    AREST_VEHI         VARCHAR(500),
    DOKAZAT_VEHI       VARCHAR(500),
    IZDERG_VEHI        VARCHAR(500),
    MEMO1              VARCHAR(500),
    MEMO2              VARCHAR(500),
    MEMO3              VARCHAR(500),
    MEMO4              VARCHAR(500),
    MEMO5              VARCHAR(500),
    MEMO6              VARCHAR(500),
    STAT               INTEGER,
    CONSTRAINT PK_OB_ADMDELO PRIMARY KEY (ID_RAION, UNI)
);

/* Violations of a case (COD = OB_ADMPR.UNI). */
CREATE TABLE ADMP_NAR (
    ID_RAION       INTEGER NOT NULL,
    UNI            INTEGER NOT NULL,
    COD            INTEGER,
    NUM_PP         INTEGER,
    COD_MEROPR     INTEGER,
    NAME           VARCHAR(500),
    NAIMEN         VARCHAR(2000),
    DOC_COD        INTEGER,
    FULL_NAME_DOC  VARCHAR(1000),
    MESTO_NAR      VARCHAR(500),
    COD_IDENT      VARCHAR(10),
    PR_COD         INTEGER,
    STAT           INTEGER,
    CONSTRAINT PK_ADMP_NAR PRIMARY KEY (ID_RAION, UNI)
);

/* Appeals against resolutions (COD = OB_ADMPR.UNI). */
CREATE TABLE OB_ADMGALOB (
    ID_RAION     INTEGER NOT NULL,
    UNI          INTEGER NOT NULL,
    COD          INTEGER,
    DAT          DATE,
    VID_GALOB    SMALLINT,
    WHO_GAL      SMALLINT,
    MEMO1        VARCHAR(2000),
    DAT_RASSM    DATE,
    WHERE_GAL    SMALLINT,
    COD_N        INTEGER,
    DAT_PERED    DATE,
    WHERE_PERED  SMALLINT,
    STAT         INTEGER,
    CONSTRAINT PK_OB_ADMGALOB PRIMARY KEY (ID_RAION, UNI)
);

/* Grounds of cases; key COD + ID_RAION. */
CREATE TABLE OB_POVOD (
    ID_RAION      INTEGER NOT NULL,
    COD           INTEGER NOT NULL,
    TYP_POVOD     SMALLINT,
    RESHEN        SMALLINT,
    UNI           INTEGER,
    UNI_PROVERKA  INTEGER,
    COD_IDENT     VARCHAR(10),
    TYP_NADZOR    SMALLINT,
    FAM           VARCHAR(50),
    DAT_REG       TIMESTAMP,
    DAT_P         DATE,
    FIO_MES       VARCHAR(500),
    NUM_DOC       VARCHAR(50),
    NAME_LISO     VARCHAR(500),
    PRIM          VARCHAR(2000),
    RESUL         VARCHAR(2000),
    COD_N         INTEGER,
    OSN           VARCHAR(2000),
    STAT          INTEGER,
    CONSTRAINT PK_OB_POVOD PRIMARY KEY (COD, ID_RAION)
);

/* Authorities (hearing bodies). DL = 'Y' marks a deleted entry. */
CREATE TABLE AGS_VEDOMSTVO (
    ID_RAION   INTEGER NOT NULL,
    UNI        INTEGER NOT NULL,
    NAME       VARCHAR(50),
    ADR        VARCHAR(100),
    FULL_NAME  VARCHAR(500),
    DL         CHAR(1),
    INN        VARCHAR(12),
    MAIL       VARCHAR(100),
    STAT       INTEGER,
    CONSTRAINT PK_AGS_VEDOMSTVO PRIMARY KEY (ID_RAION, UNI)
);

/* Officials of an authority (COD = AGS_VEDOMSTVO.UNI). */
CREATE TABLE AGS_FIO_VEDOM (
    ID_RAION  INTEGER NOT NULL,
    UNI       INTEGER NOT NULL,
    COD       INTEGER,
    DOLG      VARCHAR(25),
    FAM       VARCHAR(25),
    NAM       VARCHAR(25),
    OTCH      VARCHAR(25),
    FAM1      VARCHAR(25),
    DL        CHAR(1),
    MAIL      VARCHAR(100),
    TEL       VARCHAR(50),
    STAT      INTEGER,
    CONSTRAINT PK_AGS_FIO_VEDOM PRIMARY KEY (ID_RAION, UNI)
);

/* Payee requisites for fines. */
CREATE TABLE OB_BANK (
    ID_RAION  INTEGER NOT NULL,
    COD       INTEGER NOT NULL,
    NAME      VARCHAR(500),
    INN       VARCHAR(12),
    KPP       VARCHAR(9),
    NOMSHET   VARCHAR(20),
    BIK       VARCHAR(9),
    OKATO     VARCHAR(11),
    KBK       VARCHAR(20),
    NAME_B    VARCHAR(500),
    SCHET_B   VARCHAR(20),
    STAT      INTEGER,
    CONSTRAINT PK_OB_BANK PRIMARY KEY (ID_RAION, COD)
);

/* Treasury payment staging (no key; refilled by the payment import). */
CREATE TABLE PLAT_TMP (
    ID         INTEGER,
    INN        VARCHAR(20),
    COUNT_L    INTEGER,
    KPP        VARCHAR(20),
    SUMMA      DECIMAL(15,2),
    OKATO      VARCHAR(12),
    NAME_PLAT  VARCHAR(500),
    DATA_PL    DATE,
    PRIM       VARCHAR(500),
    ID_RAION   INTEGER,
    UNI        INTEGER,
    STATUS     VARCHAR(3),
    NAME       VARCHAR(500),
    INDEX_DOC  VARCHAR(20),
    DEF        VARCHAR(1),
    NAME_FILE  VARCHAR(20),
    WIN_MARK   VARCHAR(80)
);

/* ==========================================================================
   9. Exchange, portable copy, remarks to the developers
   ========================================================================== */

/* Change sets merged into this database (a directorate's common database):
   one row per archive, written in the archive's own transaction, so that no
   archive merges twice and none older than a department's last one merges. */
CREATE TABLE MERGE_JOURNAL (
    ID_RAION   INTEGER NOT NULL,
    EXPORTED   TIMESTAMP NOT NULL,
    CHECKSUM   VARCHAR(64),
    FILE_NAME  VARCHAR(255),
    RUN_DT     TIMESTAMP,
    CONSTRAINT PK_MERGE_JOURNAL PRIMARY KEY (ID_RAION, EXPORTED)
);

/* Marks of documents made or changed in a portable copy. */
CREATE TABLE MOBILE_TABLE (
    TABLE_NAME   VARCHAR(31) NOT NULL,
    PK_ID_RAION  INTEGER NOT NULL,
    PK_UNI       INTEGER NOT NULL,
    CONSTRAINT PK_MOBILE_TABLE PRIMARY KEY (TABLE_NAME, PK_ID_RAION, PK_UNI)
);

/* The identity of a portable copy (one row, written at its first transfer). */
CREATE TABLE MOBILE_COPY (
    COPY_ID      VARCHAR(38) NOT NULL,
    CONSTRAINT PK_MOBILE_COPY PRIMARY KEY (COPY_ID)
);

/* Documents of portable copies carried into this database: the copy, the
   document's table and key there, and the key it got here. A repeated
   transfer of the same document finds its row and updates it. */
CREATE TABLE MOBILE_CARRIED (
    COPY_ID      VARCHAR(38) NOT NULL,
    TABLE_NAME   VARCHAR(31) NOT NULL,
    PK_ID_RAION  INTEGER NOT NULL,
    PK_UNI       INTEGER NOT NULL,
    MAIN_UNI     INTEGER NOT NULL,
    CONSTRAINT PK_MOBILE_CARRIED PRIMARY KEY (COPY_ID, TABLE_NAME, PK_ID_RAION, PK_UNI)
);

/* What a portable copy holds of each row it can carry back, as the row was
   when the copy was built or last carried: one 8-byte fingerprint of each
   column's name and value, so that a transfer carries the copy's own changes
   and leaves the office's. */
CREATE TABLE MOBILE_BASE (
    TABLE_NAME   VARCHAR(31) NOT NULL,
    PK_ID_RAION  INTEGER NOT NULL,
    PK_UNI       INTEGER NOT NULL,
    PRINTS       BLOB SUB_TYPE 0 SEGMENT SIZE 512,
    CONSTRAINT PK_MOBILE_BASE PRIMARY KEY (TABLE_NAME, PK_ID_RAION, PK_UNI)
);

/* What a transfer from a portable copy found changed on both sides, kept in
   the copy with the fingerprints that no longer show it, in the order found,
   until a summary has named it: one line of the summary's list each. */
CREATE TABLE MOBILE_CLASH (
    CLASH_NO     INTEGER NOT NULL,
    CLASH        BLOB SUB_TYPE TEXT SEGMENT SIZE 80,
    CONSTRAINT PK_MOBILE_CLASH PRIMARY KEY (CLASH_NO)
);

/* What a portable copy was built with, so that it knows later what was
   written in it: one row per table of the copy, written in the unit that
   makes the copy portable. BUILT_TX is that unit's transaction (a row
   written later bears a higher number in RDB$RECORD_VERSION), CREATED the
   database's creation time (a copy restored again numbers its transactions
   anew), ROWS_BUILT the table's rows and PRINTS, sorted, 16 bytes a row: a
   fingerprint of its key and one of all its values. */
CREATE TABLE MOBILE_BUILT (
    TABLE_NAME   VARCHAR(31) NOT NULL,
    BUILT_TX     BIGINT NOT NULL,
    CREATED      TIMESTAMP,
    ROWS_BUILT   INTEGER NOT NULL,
    PRINTS       BLOB SUB_TYPE 0 SEGMENT SIZE 512,
    CONSTRAINT PK_MOBILE_BUILT PRIMARY KEY (TABLE_NAME)
);

/* The rows a portable copy was built with: for each table whose rows a
   transfer carries or names by key, the keys of the department's rows, the
   same in the copy and in the main database it was built from (sorted
   8-byte numbers). A row of the copy under another key was made there. */
CREATE TABLE MOBILE_BUILT_KEYS (
    TABLE_NAME   VARCHAR(31) NOT NULL,
    PK_ID_RAION  INTEGER NOT NULL,
    KEYS         BLOB SUB_TYPE 0 SEGMENT SIZE 512,
    CONSTRAINT PK_MOBILE_BUILT_KEYS PRIMARY KEY (TABLE_NAME, PK_ID_RAION)
);

/* What each of those rows of a carried table held when the copy was built,
   as MOBILE_BASE holds a row carried since (its fingerprints there come
   first): the rows of a table in runs of consecutive keys, each run one
   value of (8-byte key, 4-byte count, the row's 8-byte fingerprints)s. */
CREATE TABLE MOBILE_BUILT_BASE (
    TABLE_NAME   VARCHAR(31) NOT NULL,
    PK_ID_RAION  INTEGER NOT NULL,
    FIRST_UNI    BIGINT NOT NULL,
    PRINTS       BLOB SUB_TYPE 0 SEGMENT SIZE 512,
    CONSTRAINT PK_MOBILE_BUILT_BASE PRIMARY KEY (TABLE_NAME, PK_ID_RAION, FIRST_UNI)
);

/* Remarks to the developers. */
CREATE TABLE BUG_MESSAGE (
    ID_RAION      INTEGER NOT NULL,
    UNI           INTEGER NOT NULL,
    TYPE_MESSAGE  INTEGER,
    HEADMESSAGE   VARCHAR(40),
    MYMESSAGE     VARCHAR(2000),
    FUN           VARCHAR(25),
    DATA          DATE,
    COLOR         SMALLINT,
    ADMINISTR     INTEGER,
    STAT          INTEGER,
    CONSTRAINT PK_BUG_MESSAGE PRIMARY KEY (ID_RAION, UNI)
);

/* ==========================================================================
   10. Document numbering
   ========================================================================== */

/* One counter per table name (upper case), supervision type, department
   (0 = numbering across the whole database) and year. */
CREATE TABLE SERIAL_NOM (
    TABLE_NAME  VARCHAR(31) NOT NULL,
    TYP_NADZOR  INTEGER NOT NULL,
    ID_RAION    INTEGER NOT NULL,
    NOM_GOD     INTEGER NOT NULL,
    NOM         INTEGER NOT NULL,
    CONSTRAINT PK_SERIAL_NOM PRIMARY KEY (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD)
);

CREATE EXCEPTION E_SERIAL_NOM_BUSY 'Не удалось получить номер документа: счетчик занят, повторите попытку';

SET TERM ^ ;

/* Next document number for (table, supervision type, department, year).
   The counter row is updated first, so its row lock serialises concurrent
   callers; a missing counter is inserted. When two callers create the same
   counter at once, the loser of the insert sees the unique-key violation and
   falls back to the update; an update conflict with a caller that has just
   committed is retried.
   A case's number (OB_ADMPR) is one no case holds: the counter steps over
   the numbers cases already have for the year and supervision type (typed
   ahead of the series, carried back from a portable copy), within the
   department, or in every department when the numbers are common to the
   database (department 0). The other tables keep their running counter. */
CREATE PROCEDURE GET_SERIAL_NOM (
    TYP_NADZOR  INTEGER,
    CURR_RAION  INTEGER,
    NOM_GOD     INTEGER,
    TABLENAME   VARCHAR(31))
RETURNS (
    NOM  INTEGER)
AS
DECLARE VARIABLE TN       VARCHAR(31);
DECLARE VARIABLE TN_TYPE  INTEGER;
DECLARE VARIABLE RAION    INTEGER;
DECLARE VARIABLE GOD      INTEGER;
DECLARE VARIABLE ATTEMPT  INTEGER = 0;
DECLARE VARIABLE FREE_NOM INTEGER;
BEGIN
  TN = UPPER(TRIM(COALESCE(TABLENAME, '')));
  TN_TYPE = COALESCE(TYP_NADZOR, 0);
  RAION = COALESCE(CURR_RAION, 0);
  GOD = COALESCE(NOM_GOD, 0);
  NOM = NULL;

  WHILE (NOM IS NULL AND ATTEMPT < 10) DO
  BEGIN
    ATTEMPT = ATTEMPT + 1;
    BEGIN
      UPDATE SERIAL_NOM S
         SET S.NOM = S.NOM + 1
       WHERE S.TABLE_NAME = :TN
         AND S.TYP_NADZOR = :TN_TYPE
         AND S.ID_RAION = :RAION
         AND S.NOM_GOD = :GOD
      RETURNING S.NOM INTO :NOM;

      IF (ROW_COUNT = 0) THEN
      BEGIN
        INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
        VALUES (:TN, :TN_TYPE, :RAION, :GOD, 1);
        NOM = 1;
      END
      WHEN GDSCODE unique_key_violation, GDSCODE update_conflict, GDSCODE deadlock DO
        NOM = NULL;
    END
  END

  IF (NOM IS NULL) THEN
    EXCEPTION E_SERIAL_NOM_BUSY;

  IF (TN = 'OB_ADMPR') THEN
  BEGIN
    FREE_NOM = NOM;
    IF (RAION = 0) THEN
    BEGIN
      WHILE (EXISTS (SELECT 1 FROM OB_ADMPR A
                      WHERE A.NOM_GOD = :GOD AND A.NOM = :FREE_NOM
                        AND COALESCE(A.TYP_NADZOR, 0) = :TN_TYPE)) DO
        FREE_NOM = FREE_NOM + 1;
    END
    ELSE
    BEGIN
      WHILE (EXISTS (SELECT 1 FROM OB_ADMPR A
                      WHERE A.ID_RAION = :RAION AND A.NOM_GOD = :GOD AND A.NOM = :FREE_NOM
                        AND COALESCE(A.TYP_NADZOR, 0) = :TN_TYPE)) DO
        FREE_NOM = FREE_NOM + 1;
    END
    IF (FREE_NOM <> NOM) THEN
    BEGIN
      UPDATE SERIAL_NOM S
         SET S.NOM = :FREE_NOM
       WHERE S.TABLE_NAME = :TN
         AND S.TYP_NADZOR = :TN_TYPE
         AND S.ID_RAION = :RAION
         AND S.NOM_GOD = :GOD;
      NOM = FREE_NOM;
    END
  END
END^

SET TERM ; ^

/* ==========================================================================
   11. Generators (one per table; the value after SET is the last one used)
   ========================================================================== */

/* departments, statistics, remarks */
CREATE GENERATOR GEN_RAION;                 /* three-digit department numbers */
CREATE GENERATOR GEN_STATISTICS_DATE;       /* STATISTICS_DATE.UNI */
CREATE GENERATOR GEN_STATISTICS_DEL_INFO;   /* STATISTICS_DEL_INFO.UNI */
CREATE GENERATOR GENERATOR_BUG_MESSAGE_ID;  /* BUG_MESSAGE.UNI */

/* references kept by departments */
CREATE GENERATOR GEN_AGS_VID_NAR;           /* AGS_VID_NAR.UNI */
CREATE GENERATOR GEN_AGS_LFIRM_ID;          /* AGS_LFIRM.UNI */

/* addresses */
CREATE GENERATOR GEN_PUNKT_ID;              /* PUNKT.ID (settlements) */
CREATE GENERATOR GEN_NADR_ID;               /* NADR.UNI = ADR_COD */
CREATE GENERATOR GEN_OB_MUNIC_OFFICE;       /* OB_MUNIC_OFFICE.UNI */

/* organisations */
CREATE GENERATOR GEN_OB_ORGANIZ;            /* OB_ORGANIZ.COD */
CREATE GENERATOR GEN_OB_ORG_LICENCE;        /* OB_ORG_LICENCE.UNI */
CREATE GENERATOR GEN_OB_NOR;                /* OB_NOR.UNI */
CREATE GENERATOR GEN_OB_DECLAR;             /* OB_DECLAR.UNI */

/* objects */
CREATE GENERATOR GEN_OBJCT_ID;              /* OBJCT.OBJCT_COD */
CREATE GENERATOR GEN_OBJCT;                 /* number part of OBJCT.COD_IDENT */
CREATE GENERATOR GEN_POD_OBJ_ID;            /* POD_OBJ.UNI */
CREATE GENERATOR GEN_SR_PPA_ID;             /* SR_PPA.UNI */
CREATE GENERATOR GEN_GO_OBJCT;              /* GO_OBJCT.UNI */
CREATE GENERATOR GEN_GO_VESHI;              /* GO_VESHI.UNI */
CREATE GENERATOR GEN_CHS_OBG_ID;            /* CHS_OBG.UNI */
CREATE GENERATOR GEN_OB_TERRITORY;          /* OB_TERRITORY.UNI */
CREATE GENERATOR GEN_OB_PASPORT_OBJ;        /* OB_PASPORT_OBJ.UNI */

/* inspections and their documents */
CREATE GENERATOR GEN_PROV_OB_ID;            /* PROV_OB.UNI */
CREATE GENERATOR GEN_OB_PROV_TO_OBJCT;      /* OB_PROV_TO_OBJCT.UNI */
CREATE GENERATOR GEN_OB_ACT_ID;             /* OB_ACT.UNI */
CREATE GENERATOR GEN_ACT_NAR;               /* ACT_NAR.COD */
CREATE GENERATOR GEN_OB_PREDP_ID;           /* OB_PREDP.UNI */
CREATE GENERATOR GEN_PREDP;                 /* AGS_WORK.COD */
CREATE GENERATOR GEN_OB_PRED_ID;            /* OB_PRED.UNI */
CREATE GENERATOR GEN_COMMISSION_INSPEK;     /* COMMISSION_INSPEK.UNI */
CREATE GENERATOR GEN_COMMISSION_EXPERT;     /* COMMISSION_EXPERT.UNI */
CREATE GENERATOR GEN_OB_GALOB_ID;           /* OB_GALOB.UNI */
CREATE GENERATOR GEN_OB_PROST_ID;           /* OB_PROST.UNI */
CREATE GENERATOR GEN_OB_GAR_P_ID;           /* OB_GAR_P.UNI */
CREATE GENERATOR GEN_OB_REYD_ID;            /* OB_REYD.UNI */
CREATE GENERATOR GEN_OB_SOGL_ID;            /* OB_SOGL.UNI */

/* journals */
CREATE GENERATOR GEN_OB_OBUH_UNI;           /* OB_OBUH.UNI */
CREATE GENERATOR GEN_OB_PROP_UNI;           /* OB_PROP.UNI */
CREATE GENERATOR GEN_OB_KONSULT;            /* OB_KONSULT.UNI */
CREATE GENERATOR GEN_POG_OBG_ID;            /* POG_OBG.UNI */
CREATE GENERATOR GEN_AGIT_RAB_ID;           /* AGIT_RAB.UNI */

/* administrative practice */
CREATE GENERATOR GEN_OB_ADMPR_ID;           /* OB_ADMPR.UNI */
CREATE GENERATOR GEN_OB_ADMDELO;            /* OB_ADMDELO.UNI */
CREATE GENERATOR GEN_ADMP_NAR_ID;           /* ADMP_NAR.UNI */
CREATE GENERATOR GEN_OB_ADMGALOB;           /* OB_ADMGALOB.UNI */
CREATE GENERATOR GEN_OB_POVOD_ID;           /* OB_POVOD.COD */
CREATE GENERATOR GEN_AGS_VEDOM;             /* AGS_VEDOMSTVO.UNI */
CREATE GENERATOR GEN_AGS_FIO_VEDOM;         /* AGS_FIO_VEDOM.UNI */
CREATE GENERATOR GEN_OB_BANK;               /* OB_BANK.COD */

/* ==========================================================================
   12. Indexes
   ========================================================================== */

/* names fixed by the schema upgrade (it only creates them when missing) */
CREATE INDEX PROV_OB_I_IDR_FAM    ON PROV_OB (ID_RAION, FAM);
CREATE INDEX PROV_OB_I_DAT_F      ON PROV_OB (DAT_F);
CREATE INDEX PROV_OB_I_R_PR       ON PROV_OB (ID_RAION, UNI_PREDP);
CREATE INDEX OB_ACT_I_IDR_FAM     ON OB_ACT (ID_RAION, FAM);
CREATE INDEX OB_ACT_I_DAT_VIP     ON OB_ACT (DAT_VIP);
CREATE INDEX OB_ACT_I_DAT         ON OB_ACT (DAT);
CREATE INDEX OB_PREDP_I_IDR_FAM   ON OB_PREDP (ID_RAION, FAM);
CREATE INDEX OB_PREDP_I_R_UPROV   ON OB_PREDP (ID_RAION, UNI_PROVERKA);
CREATE INDEX OB_ADMPR_I_IDR_FAM   ON OB_ADMPR (ID_RAION, FAM);
CREATE INDEX OB_ADMPR_I_DAT_POST  ON OB_ADMPR (DAT_POST);
CREATE INDEX OB_ADMPR_I_DAT_PRTCL ON OB_ADMPR (DAT_PRTCL);
CREATE INDEX OB_PRED_I_DAT_S      ON OB_PRED (DAT_S);
CREATE INDEX OB_PRED_I_DAT_P      ON OB_PRED (DAT_P);
CREATE INDEX OB_PRED_I_DAT_OTVET  ON OB_PRED (DAT_OTVET);

/* names fixed by the data-quality control */
CREATE INDEX SR_PPA_IDX3          ON SR_PPA (INN_PLANNER);
CREATE INDEX SR_PPA_IDX4          ON SR_PPA (INN_INSTALL);
CREATE INDEX SR_PPA_IDX5          ON SR_PPA (INN_SERVICING);
CREATE INDEX OB_NOR_IDX1          ON OB_NOR (INN);
CREATE INDEX OB_PROP_IDX1         ON OB_PROP (INN);

/* configuration and references */
CREATE INDEX FIO_IDX_FAM          ON FIO (ID_RAION, FAM);
CREATE INDEX DISP_RAION_IDX_PREDOK ON DISP_RAION (COD_PREDOK);
CREATE INDEX MASTER_IDX_COD       ON MASTER (COD);
CREATE INDEX AGS_OB_IDX_PARENT    ON AGS_OB (PARENT);
CREATE INDEX OKVED_IDX1           ON OKVED (COD);
CREATE INDEX AGS_VID_NAR_IDX_MER  ON AGS_VID_NAR (TYP_NADZOR, COD_MEROPR);
CREATE INDEX AGS_MEST_IDX_UNICOD  ON AGS_MEST (UNICOD);
CREATE INDEX AGS_PRIC_IDX_UNICOD  ON AGS_PRIC (UNICOD);
CREATE INDEX STAT_DEL_INFO_IDX_STAT ON STATISTICS_DEL_INFO (STAT);
/* the newest statistics day without a sort (the change stamps read it) */
CREATE DESCENDING INDEX STATISTICS_DATE_IDX_DESC ON STATISTICS_DATE (UNI);

/* addresses */
CREATE INDEX NADR_IDX_ADR_COD     ON NADR (ADMRN_COD, ADR_COD);
/* the street of a code: its lowest row, found without a sort */
CREATE INDEX NADR_IDX_ADR_COD_UNI ON NADR (ADMRN_COD, ADR_COD, UNI);
CREATE INDEX NADR_IDX_NP_COD      ON NADR (ADMRN_COD, NP_COD);
CREATE INDEX PUNKT_IDX_MUNICIP    ON PUNKT (ID_RAION, MUNICIP);

/* organisations */
CREATE INDEX OB_ORGANIZ_IDX_INN   ON OB_ORGANIZ (INN);
CREATE INDEX OB_ORGANIZ_IDX_OGRN  ON OB_ORGANIZ (OGRN);
/* the first entry of an INN (lowest COD), found without a sort or a walk of the key */
CREATE INDEX OB_ORGANIZ_IDX_INN_COD ON OB_ORGANIZ (INN, COD);
CREATE INDEX OB_ORG_LICENCE_IDX_INN ON OB_ORG_LICENCE (INN, NOM_LIC);
CREATE INDEX OB_NOR_IDX_OBJCT     ON OB_NOR (ID_RAION, OBJCT_COD);
CREATE INDEX OB_DECLAR_IDX_OBJCT  ON OB_DECLAR (ID_RAION, OBJCT_COD);

/* objects and sub-records */
CREATE INDEX OBJCT_IDX_COD_IDENT  ON OBJCT (ID_RAION, COD_IDENT);
CREATE INDEX OBJCT_IDX_COD_IDENT1 ON OBJCT (COD_IDENT);
CREATE INDEX OBJCT_IDX_INN        ON OBJCT (INN);
/* the object register of one department in the order of INN */
CREATE INDEX OBJCT_IDX_RAION_INN  ON OBJCT (ID_RAION, INN);
CREATE INDEX OBJCT_IDX_ADR        ON OBJCT (ID_RAION, ADR_COD);
CREATE INDEX OBJCT_IDX_REAL_KND   ON OBJCT (ID_RAION, REAL_KND);
CREATE INDEX POD_OBJ_IDX_COD_IDENT ON POD_OBJ (ID_RAION, COD_IDENT);
CREATE INDEX SR_PPA_IDX_COD_IDENT ON SR_PPA (ID_RAION, COD_IDENT);
CREATE INDEX GO_OBJCT_IDX_OBJCT   ON GO_OBJCT (ID_RAION, OBJCT_COD);
CREATE INDEX GO_VESHI_IDX_OBJCT   ON GO_VESHI (ID_RAION, OBJCT_COD);
CREATE INDEX CHS_OBG_IDX_COD_IDENT ON CHS_OBG (ID_RAION, COD_IDENT);
CREATE INDEX OB_PASPORT_IDX_OBJCT ON OB_PASPORT_OBJ (ID_RAION, OBJCT_COD);
CREATE INDEX OB_TERRITORY_IDX_INN ON OB_TERRITORY (INN);

/* inspections and their documents */
CREATE INDEX PROV_OB_IDX_COD_IDENT ON PROV_OB (ID_RAION, COD_IDENT);
CREATE INDEX PROV_OB_IDX_DAT_BEG  ON PROV_OB (ID_RAION, DAT_BEG);
CREATE INDEX PROV_OB_IDX_DAT_P    ON PROV_OB (ID_RAION, DAT_P);
CREATE INDEX PROV_OB_IDX_DAT_OTKAZ ON PROV_OB (ID_RAION, DAT_OTKAZ);
CREATE INDEX OB_PROV_TO_OBJ_IDX_PR ON OB_PROV_TO_OBJCT (ID_RAION, UNI_PROVERKA);
CREATE INDEX OB_PROV_TO_OBJ_IDX_OB ON OB_PROV_TO_OBJCT (ID_RAION, COD_IDENT);
CREATE INDEX OB_ACT_IDX_UPROV     ON OB_ACT (ID_RAION, UNI_PROVERKA);
CREATE INDEX OB_ACT_IDX_COD_IDENT ON OB_ACT (ID_RAION, COD_IDENT);
CREATE INDEX ACT_NAR_IDX_ACT      ON ACT_NAR (ID_RAION, ACT);
CREATE INDEX OB_PREDP_IDX_COD_IDENT ON OB_PREDP (ID_RAION, COD_IDENT);
CREATE INDEX OB_PREDP_IDX_DAT     ON OB_PREDP (ID_RAION, DAT);
CREATE INDEX OB_PREDP_IDX_DAT_K_P ON OB_PREDP (ID_RAION, DAT_K_P);
CREATE INDEX AGS_WORK_IDX_PREDP   ON AGS_WORK (ID_RAION, PREDP);
CREATE INDEX AGS_WORK_IDX_DATE_VIP ON AGS_WORK (ID_RAION, DATE_VIP);
CREATE INDEX OB_PRED_IDX_UPROV    ON OB_PRED (ID_RAION, UNI_PROVERKA);
CREATE INDEX OB_PRED_IDX_COD_IDENT ON OB_PRED (ID_RAION, COD_IDENT);
CREATE INDEX COMM_INSPEK_IDX_FILT ON COMMISSION_INSPEK (ID_RAION, TABLE_FILT, UNI_FILT);
CREATE INDEX COMM_EXPERT_IDX_FILT ON COMMISSION_EXPERT (ID_RAION, TABLE_FILT, UNI_FILT);
CREATE INDEX OB_GALOB_IDX_COD_IDENT ON OB_GALOB (ID_RAION, COD_IDENT);
CREATE INDEX OB_PROST_IDX_COD_IDENT ON OB_PROST (ID_RAION, COD_IDENT);

/* journals */
CREATE INDEX OB_OBUH_IDX_COD_IDENT ON OB_OBUH (ID_RAION, COD_IDENT);
CREATE INDEX OB_PROP_IDX_COD_IDENT ON OB_PROP (ID_RAION, COD_IDENT);
CREATE INDEX OB_KONSULT_IDX_DAT   ON OB_KONSULT (ID_RAION, DAT);
CREATE INDEX POG_OBG_IDX_COD_IDENT ON POG_OBG (ID_RAION, COD_IDENT);
CREATE INDEX POG_OBG_IDX_DAT_POG  ON POG_OBG (ID_RAION, DAT_POG);
CREATE INDEX AGIT_RAB_IDX_COD_IDENT ON AGIT_RAB (ID_RAION, COD_IDENT);

/* administrative practice */
CREATE INDEX OB_ADMPR_IDX_UPROV   ON OB_ADMPR (ID_RAION, UNI_PROVERKA);
CREATE INDEX OB_ADMPR_IDX_COD_IDENT ON OB_ADMPR (ID_RAION, COD_IDENT);
CREATE INDEX OB_ADMPR_IDX_DAT_V   ON OB_ADMPR (ID_RAION, DAT_V);
CREATE INDEX OB_ADMPR_IDX_NOM     ON OB_ADMPR (ID_RAION, NOM_GOD, NOM);
CREATE INDEX OB_ADMPR_IDX_NUM_UNI ON OB_ADMPR (ID_RAION, NUM_UNI);
CREATE INDEX OB_ADMPR_IDX_NOM1    ON OB_ADMPR (ID_RAION, NOM1);
CREATE INDEX OB_ADMDELO_IDX_COD   ON OB_ADMDELO (ID_RAION, COD);
CREATE INDEX ADMP_NAR_IDX_COD     ON ADMP_NAR (ID_RAION, COD);
CREATE INDEX OB_ADMGALOB_IDX_COD  ON OB_ADMGALOB (ID_RAION, COD);
CREATE INDEX OB_POVOD_IDX_UPROV   ON OB_POVOD (ID_RAION, UNI_PROVERKA);
CREATE INDEX OB_POVOD_IDX_UNI     ON OB_POVOD (ID_RAION, UNI);
CREATE INDEX OB_POVOD_IDX_IDENT   ON OB_POVOD (ID_RAION, COD_IDENT);
CREATE INDEX AGS_FIO_VEDOM_IDX_COD ON AGS_FIO_VEDOM (ID_RAION, COD);
CREATE INDEX BUG_MESSAGE_IDX_DATA ON BUG_MESSAGE (ID_RAION, DATA);
/* The inspector's deletion check looks for his documents by author. */
CREATE INDEX OB_GALOB_I_IDR_FAM   ON OB_GALOB (ID_RAION, FAM);
CREATE INDEX OB_PRED_I_IDR_FAM    ON OB_PRED (ID_RAION, FAM);
CREATE INDEX OB_PROST_I_IDR_FAM   ON OB_PROST (ID_RAION, FAM);
CREATE INDEX OBJCT_IDX_INSPEK     ON OBJCT (INSPEK);
/* The journal of administrative practice and the treasury payments. */
CREATE INDEX OB_ADMPR_IDX_DAT_POST ON OB_ADMPR (ID_RAION, DAT_POST);
CREATE INDEX OB_ADMPR_IDX_NOM_TYP  ON OB_ADMPR (ID_RAION, NOM_GOD, NOM, TYP_NADZOR);
CREATE INDEX OB_ADMPR_IDX_OUT_POST ON OB_ADMPR (TIP_AD_PR, DAT_POST);
CREATE INDEX OB_PRED_IDX_N_ADM     ON OB_PRED (ID_RAION, N_ADM);
CREATE INDEX PLAT_TMP_IDX_PAYMENT  ON PLAT_TMP (ID, DATA_PL);

/* ==========================================================================
   13. Rows the schema itself requires
   ========================================================================== */

/* The first statistics day: change stamps count from it. */
INSERT INTO STATISTICS_DATE (UNI, CUR_DATE) VALUES (1, CURRENT_DATE);
SET GENERATOR GEN_STATISTICS_DATE TO 1;

/* The single settings rows. */
INSERT INTO NASTR (UNI, TYP_NSIS) VALUES (1, 1);
INSERT INTO VEXO_SETTINGS (FILT) VALUES (1);

/* Base row of the organisation register. */
INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, VID) VALUES (0, 0, 'нет организации', 4);

/* Subjects of remarks to the developers. */
INSERT INTO AGS_MESSAGE_TYPE (ID, MESSAGE_TYPE) VALUES (1, 'Замечания по адм. практике');
INSERT INTO AGS_MESSAGE_TYPE (ID, MESSAGE_TYPE) VALUES (2, 'Замечания по блоку ЮЛ/ИП');
INSERT INTO AGS_MESSAGE_TYPE (ID, MESSAGE_TYPE) VALUES (3, 'Замечания по блоку проверок/актов/предписаний');
INSERT INTO AGS_MESSAGE_TYPE (ID, MESSAGE_TYPE) VALUES (4, 'Другие замечания');
INSERT INTO AGS_MESSAGE_TYPE (ID, MESSAGE_TYPE) VALUES (5, 'Предложения/пожелания');

/* Kinds of propaganda work: the 25 rows of the current build. */
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (0, NULL, '-', '-', '-', '-', NULL);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (1, 'Опубликовано статей', 'Количество', 'Научное или публицестическое сочинение небольшого размера', 'Копия опубликованной в печатных изданиях статьи', 'Название печатного издания, наименование статьи, способ распространения:', 0);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (2, 'Опубликовано заметок', 'Количество', 'Краткое сообщение в печати', 'Копия опубликованной в печатных изданияхзаметки', 'Название печатного издания, наименование заметки, способ распространения:', 0);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (3, 'Выступления на радио', 'Кол.текстов / кол.трансл.', 'Выступление с использ. технических средств связи', 'Копии текстов радиобесед, заверенных руководителем или эфирную справку', 'Наименование радиобеседы, наименование радиоканала или используемых техн.средств связи:', 2);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (4, 'Демонстрация кинофильмов', 'Количество / кол.трансл.', 'Худ. и научно-публицистич.фильмы на пож.тематику, демонстрируемые в зрит.залах и открытых площадках', 'Копия справки о проведенном показе фильма', 'Название демонстритуемого фильма, где демонстрировалось и какому мероприятию приурочено:', 2);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (5, 'Видео сюжеты', 'Количество', 'Видео ролики противопож.пропаганды, демонстрируемые на предприятиях', 'Копия справки о проведенном показе видео сюжета, завереную у руков.предпр.', 'Название демонстрируемого видео фильма, способ демонстрации:', 2);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (6, 'Выступления на телевидении', 'Количество', 'Выступления (показы видео сюжетов, рекл.-пропог.роликов) по местному и др.телевидению', 'Эфирную справку о проведенном телепоказе', 'Название демонстрируемого фильма, телевизионного канала:', 2);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (7, 'Выпуск наглядно-изобразительной пропаганды', 'Кол. разновидностей/тираж', 'Памятки, листовки, экспресс-информации', 'Копии вновь разработанных листовок,памяток,экспресс-информаций', 'Название, краткое содержание и способ распространения:', 1);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (8, 'Встречи с населением, беседа на противопож. тему', 'Количество/Охват человек', 'Разговор обмен мнениями, популярный доклад', 'Копия завереного бланка хранится в подразделении', 'Примечание:', 3);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (9, 'Выступления в коллективах', 'Количество/Охват человек', 'Речь, высказывание на собрании', 'Копии выступлений и план-конспекты хранятся в подразделении', 'Наименование собрания или совешания, краткое содержание:', 3);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (10, 'Проведено инструктажей', 'Количество/Охват человек', NULL, 'Копии инструктажей или план-конспект хранится в подразделении', 'Наименование инструктажа:', 3);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (11, 'Оформлено стендов', 'Количество', 'Стенд с использованием фото- и печатной продукции на противопож.тему', NULL, 'Наименование стенда, где расположен:', 6);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (12, 'Оформлено уголков', 'Количество', 'Два и более стендов, размещенных в одном месте и отражающих общую тематику', NULL, 'Наименование уголка, где расположен:', 6);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (13, 'Сходы населения, собрания домовых комитетов', 'Количество/Охват человек', 'Собрание жителей дома (улицы) для решения общих вопросов порядка и безопасности', 'Копия заверенного бланка выступления хранится в подразделении', 'Причина собрания, тема выступления:', 3);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (14, 'Выписано журн. "Пожарное дело"', 'на полугодие / на год', NULL, 'Копии квитанций на журнал', 'Примечание:', 6);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (15, 'Проведено мероприятий с детьми', 'Количество', NULL, NULL, 'Наименование мероприятия, краткое содержание:', 3);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (16, 'Другие мероприятия', 'Количество', NULL, 'Документально подтвердить', 'Наименование мероприятия, краткое содержание:', 6);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (17, 'Отработано планов эвакуации на объектах с массовым пребыванием людей', 'Количество/Охват человек', 'Проведено практических отработок планов эвакуации на объектах с массовым пребыванием людей', 'Документально подтвердить', 'Краткое описание мероприятия:', 3);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (18, 'Создано кадетских классов', 'Количество/Охват человек', 'Создано кадетских классов', 'Документально подтвердить', NULL, 4);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (19, 'Создано кадетских дружин юных пожарных', 'Количество/Охват человек', 'Создано кадетских классов', 'Документально подтвердить', NULL, 4);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (20, 'Обученно пожарно-техническому минимуму в организациях, чел.', 'Охват человек', 'Обученно пожарно-техническому минимуму в организациях, чел.', 'Документально подтвердить', NULL, 5);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (21, 'Обученно пожарно-техническому минимуму в учебных центрах ФПС ГПС, чел.', 'Охват человек', 'Обученно пожарно-техническому минимуму в учебных центрах ФПС ГПС, чел.', 'Документально подтвердить', NULL, 5);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (22, 'Выпуск периодического издания ГУ ЗЕМК России по субъекту', 'Количество(шт.)', 'Собственное периодическое издание территориального органа ЗЕМК России', NULL, 'Название печатного издания, способ распространения:', 0);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (23, 'Проведенно конкурсов, выставок и т.п. по ППБ', 'Количество', 'Проведенно тематических конкурсов, художественных постановок, выставок и других мероприятий на проти', NULL, '', 3);
INSERT INTO AGS_AGIT (COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK) VALUES (24, 'Проведенно пресс-конференций, брифингов по вопросам пожарной безопасности', 'Количество', '', NULL, '', 2);

/* ==========================================================================
   14. Change stamps and deletion orders of the exchanged tables
   ==========================================================================

   Every row written to an exchanged table carries in STAT the number of the
   newest statistics day; every row deleted from one leaves a deletion order
   naming its department and number, stamped the same way. The change set of
   a department is selected by these stamps. */

SET TERM ^ ;

CREATE TRIGGER AGIT_RAB_BIU_STAT FOR AGIT_RAB ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER AGIT_RAB_AD_ORDER FOR AGIT_RAB ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'AGIT_RAB', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER FIO_BIU_STAT FOR FIO ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OBJCT_BIU_STAT FOR OBJCT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OBJCT_AD_ORDER FOR OBJCT ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OBJCT', OLD.ID_RAION, OLD.OBJCT_COD);
END^

CREATE TRIGGER OB_ACT_BIU_STAT FOR OB_ACT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_ACT_AD_ORDER FOR OB_ACT ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_ACT', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_ADMPR_BIU_STAT FOR OB_ADMPR ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_ADMPR_AD_ORDER FOR OB_ADMPR ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_ADMPR', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_GALOB_BIU_STAT FOR OB_GALOB ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_GALOB_AD_ORDER FOR OB_GALOB ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_GALOB', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_GAR_P_BIU_STAT FOR OB_GAR_P ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_GAR_P_AD_ORDER FOR OB_GAR_P ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_GAR_P', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_OBUH_BIU_STAT FOR OB_OBUH ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_OBUH_AD_ORDER FOR OB_OBUH ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_OBUH', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_PRED_BIU_STAT FOR OB_PRED ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_PRED_AD_ORDER FOR OB_PRED ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_PRED', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_PREDP_BIU_STAT FOR OB_PREDP ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_PREDP_AD_ORDER FOR OB_PREDP ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_PREDP', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_PROP_BIU_STAT FOR OB_PROP ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_PROP_AD_ORDER FOR OB_PROP ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_PROP', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_PROST_BIU_STAT FOR OB_PROST ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_PROST_AD_ORDER FOR OB_PROST ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_PROST', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_REYD_BIU_STAT FOR OB_REYD ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_REYD_AD_ORDER FOR OB_REYD ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_REYD', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_SOGL_BIU_STAT FOR OB_SOGL ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_SOGL_AD_ORDER FOR OB_SOGL ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_SOGL', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER POD_OBJ_BIU_STAT FOR POD_OBJ ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER POD_OBJ_AD_ORDER FOR POD_OBJ ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'POD_OBJ', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER POG_OBG_BIU_STAT FOR POG_OBG ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER POG_OBG_AD_ORDER FOR POG_OBG ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'POG_OBG', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER PROV_OB_BIU_STAT FOR PROV_OB ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER PROV_OB_AD_ORDER FOR PROV_OB ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'PROV_OB', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER SR_PPA_BIU_STAT FOR SR_PPA ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER SR_PPA_AD_ORDER FOR SR_PPA ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'SR_PPA', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER ADMP_NAR_BIU_STAT FOR ADMP_NAR ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER ADMP_NAR_AD_ORDER FOR ADMP_NAR ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'ADMP_NAR', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER ACT_NAR_BIU_STAT FOR ACT_NAR ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER ACT_NAR_AD_ORDER FOR ACT_NAR ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'ACT_NAR', OLD.ID_RAION, OLD.COD);
END^

CREATE TRIGGER AGS_WORK_BIU_STAT FOR AGS_WORK ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER AGS_WORK_AD_ORDER FOR AGS_WORK ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'AGS_WORK', OLD.ID_RAION, OLD.COD);
END^

CREATE TRIGGER OB_ADMDELO_BIU_STAT FOR OB_ADMDELO ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_ADMDELO_AD_ORDER FOR OB_ADMDELO ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_ADMDELO', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER AGS_ST_KBK_BIU_STAT FOR AGS_ST_KBK ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER AGS_ST_KBK_AD_ORDER FOR AGS_ST_KBK ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'AGS_ST_KBK', OLD.ID_RAION, OLD.COD);
END^

CREATE TRIGGER OB_VODOPR_BIU_STAT FOR OB_VODOPR ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_VODOPR_AD_ORDER FOR OB_VODOPR ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_VODOPR', OLD.ID_RAION, OLD.OBJCT_COD);
END^

CREATE TRIGGER OB_PASPORT_OBJ_BIU_STAT FOR OB_PASPORT_OBJ ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_PASPORT_OBJ_AD_ORDER FOR OB_PASPORT_OBJ ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_PASPORT_OBJ', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_ADMGALOB_BIU_STAT FOR OB_ADMGALOB ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_ADMGALOB_AD_ORDER FOR OB_ADMGALOB ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_ADMGALOB', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER NADR_BIU_STAT FOR NADR ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER NADR_AD_ORDER FOR NADR ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'NADR', OLD.ADMRN_COD, OLD.UNI);
END^

CREATE TRIGGER PUNKT_BIU_STAT FOR PUNKT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER DISP_RAION_BIU_STAT FOR DISP_RAION ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_ORGANIZ_BIU_STAT FOR OB_ORGANIZ ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_ORGANIZ_AD_ORDER FOR OB_ORGANIZ ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_ORGANIZ', OLD.ID_RAION, OLD.COD);
END^

CREATE TRIGGER OB_NEED_DATA_BIU_STAT FOR OB_NEED_DATA ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_NEED_DATA_AD_ORDER FOR OB_NEED_DATA ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_NEED_DATA', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_NOR_BIU_STAT FOR OB_NOR ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_NOR_AD_ORDER FOR OB_NOR ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_NOR', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_DECLAR_BIU_STAT FOR OB_DECLAR ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_DECLAR_AD_ORDER FOR OB_DECLAR ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_DECLAR', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_POVOD_BIU_STAT FOR OB_POVOD ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_POVOD_AD_ORDER FOR OB_POVOD ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_POVOD', OLD.ID_RAION, OLD.COD);
END^

CREATE TRIGGER COMMISSION_INSPEK_BIU_STAT FOR COMMISSION_INSPEK ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER COMMISSION_INSPEK_AD_ORDER FOR COMMISSION_INSPEK ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'COMMISSION_INSPEK', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER COMMISSION_EXPERT_BIU_STAT FOR COMMISSION_EXPERT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER COMMISSION_EXPERT_AD_ORDER FOR COMMISSION_EXPERT ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'COMMISSION_EXPERT', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER GO_OBJCT_BIU_STAT FOR GO_OBJCT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER GO_OBJCT_AD_ORDER FOR GO_OBJCT ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'GO_OBJCT', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER GO_VESHI_BIU_STAT FOR GO_VESHI ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER GO_VESHI_AD_ORDER FOR GO_VESHI ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'GO_VESHI', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_KONSULT_BIU_STAT FOR OB_KONSULT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_KONSULT_AD_ORDER FOR OB_KONSULT ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_KONSULT', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_ORG_LICENCE_BIU_STAT FOR OB_ORG_LICENCE ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_ORG_LICENCE_AD_ORDER FOR OB_ORG_LICENCE ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_ORG_LICENCE', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_PROV_TO_OBJCT_BIU_STAT FOR OB_PROV_TO_OBJCT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_PROV_TO_OBJCT_AD_ORDER FOR OB_PROV_TO_OBJCT ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_PROV_TO_OBJCT', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER OB_TERRITORY_BIU_STAT FOR OB_TERRITORY ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER OB_TERRITORY_AD_ORDER FOR OB_TERRITORY ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'OB_TERRITORY', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER CHS_OBG_BIU_STAT FOR CHS_OBG ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER CHS_OBG_AD_ORDER FOR CHS_OBG ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'CHS_OBG', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER BUG_MESSAGE_AI_UPDST FOR BUG_MESSAGE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^
CREATE TRIGGER BUG_MESSAGE_UPDST FOR BUG_MESSAGE ACTIVE BEFORE UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

CREATE TRIGGER BUG_MESSAGE_AD_ORDER FOR BUG_MESSAGE ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
  INSERT INTO STATISTICS_DEL_INFO (UNI, TABLE_NAME, PK_ID_RAION, PK_UNI)
  VALUES (GEN_ID(GEN_STATISTICS_DEL_INFO, 1), 'BUG_MESSAGE', OLD.ID_RAION, OLD.UNI);
END^

CREATE TRIGGER STATISTICS_DEL_INFO_BIU_STAT FOR STATISTICS_DEL_INFO ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  SELECT MAX(UNI) FROM STATISTICS_DATE INTO NEW.STAT;
END^

SET TERM ; ^

/* ==========================================================================
   15. References of the journals of fires, propaganda and consultations
   ==========================================================================

   Places and causes of fires: a group heading has UNICOD = 100 × COD (its
   code contains "00"), an entry its own COD under PARENT; ORD1 orders the
   list. */

INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (1, 0, 'Жилой сектор', 100, 1);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (11, 1, 'Жилая комната', 11, 2);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (12, 1, 'Кухня', 12, 3);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (13, 1, 'Подвал, чердак', 13, 4);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (14, 1, 'Балкон, лоджия', 14, 5);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (2, 0, 'Производственные и складские помещения', 200, 6);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (21, 2, 'Производственный цех', 21, 7);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (22, 2, 'Склад, кладовая', 22, 8);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (23, 2, 'Котельная, электрощитовая', 23, 9);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (3, 0, 'Общественные здания', 300, 10);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (31, 3, 'Учебный класс, кабинет', 31, 11);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (32, 3, 'Торговый зал', 32, 12);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (33, 3, 'Служебное помещение', 33, 13);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (4, 0, 'Транспорт и открытые территории', 400, 14);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (41, 4, 'Автомобиль', 41, 15);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (42, 4, 'Открытая площадка, свалка', 42, 16);
INSERT INTO AGS_MEST (COD, PARENT, NAME, UNICOD, ORD1) VALUES (99, 0, 'Прочие места', 99, 17);

INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (1, 0, 'Неосторожное обращение с огнем', 100, 1);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (1, 1, 'Неосторожное обращение с огнем (всего)', 1, 2);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (11, 1, 'при курении', 11, 3);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (12, 1, 'детская шалость с огнем', 12, 4);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (2, 0, 'Электрооборудование и отопление', 200, 5);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (13, 2, 'Нарушение правил устройства и эксплуатации электрооборудования', 13, 6);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (16, 2, 'короткое замыкание', 16, 7);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (17, 2, 'перегрузка электросети', 17, 8);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (14, 2, 'Нарушение правил устройства и эксплуатации печей', 14, 9);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (18, 2, 'перекал печи', 18, 10);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (15, 2, 'Нарушение правил эксплуатации газовых приборов', 15, 11);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (3, 0, 'Производственные причины', 300, 12);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (21, 3, 'Нарушение технологического процесса', 21, 13);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (22, 3, 'неисправность оборудования', 22, 14);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (23, 3, 'Нарушение правил при огневых работах', 23, 15);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (24, 3, 'электросварочные работы', 24, 16);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (26, 3, 'Самовозгорание веществ и материалов', 26, 17);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (4, 0, 'Прочие причины', 400, 18);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (41, 4, 'Поджог', 41, 19);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (42, 4, 'грозовые разряды', 42, 20);
INSERT INTO AGS_PRIC (COD, PARENT, NAME, UNICOD, ORD1) VALUES (43, 4, 'причина не установлена', 43, 21);

INSERT INTO AGS_REZ (COD, NAME) VALUES (0, 'Разбор не закончен');
INSERT INTO AGS_REZ (COD, NAME) VALUES (1, 'Отказано в возбуждении уголовного дела');
INSERT INTO AGS_REZ (COD, NAME) VALUES (2, 'Возбуждено уголовное дело');
INSERT INTO AGS_REZ (COD, NAME) VALUES (3, 'Материалы переданы по подследственности');
INSERT INTO AGS_REZ (COD, NAME) VALUES (4, 'Виновные привлечены к административной ответственности');

INSERT INTO AGS_YPA (COD, OPIS) VALUES (1, 'Сработала, пожар потушен установкой');
INSERT INTO AGS_YPA (COD, OPIS) VALUES (2, 'Сработала, пожар не потушен');
INSERT INTO AGS_YPA (COD, OPIS) VALUES (3, 'Сработала сигнализация, оповещение выполнено');
INSERT INTO AGS_YPA (COD, OPIS) VALUES (4, 'Не сработала');
INSERT INTO AGS_YPA (COD, OPIS) VALUES (5, 'Установка отсутствует');

INSERT INTO AGS_TEM (COD, NAME) VALUES (1, 'Пожарная безопасность в быту');
INSERT INTO AGS_TEM (COD, NAME) VALUES (2, 'Пожарная безопасность в образовательных учреждениях');
INSERT INTO AGS_TEM (COD, NAME) VALUES (3, 'Пожарная безопасность в весенне-летний период');
INSERT INTO AGS_TEM (COD, NAME) VALUES (4, 'Пожарная безопасность в осенне-зимний период');
INSERT INTO AGS_TEM (COD, NAME) VALUES (5, 'Действия при пожаре и эвакуация');
INSERT INTO AGS_TEM (COD, NAME) VALUES (6, 'Безопасное пользование электроприборами и печами');
INSERT INTO AGS_TEM (COD, NAME) VALUES (7, 'Первичные средства пожаротушения');

INSERT INTO AGS_TYP_KONSULT (COD, NAME) VALUES (1, 'Устная на личном приеме');
INSERT INTO AGS_TYP_KONSULT (COD, NAME) VALUES (2, 'По телефону');
INSERT INTO AGS_TYP_KONSULT (COD, NAME) VALUES (3, 'Письменная');
INSERT INTO AGS_TYP_KONSULT (COD, NAME) VALUES (4, 'Выездная на объекте');

INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (1, 'Требования пожарной безопасности');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (2, 'Порядок проведения проверок');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (3, 'Исполнение предписания');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (4, 'Декларация пожарной безопасности');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (5, 'Противопожарный режим на объекте');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (6, 'Системы противопожарной защиты');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (7, 'Эвакуационные пути и выходы');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (8, 'Обучение мерам пожарной безопасности');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (9, 'Гражданская оборона');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (10, 'Защита от чрезвычайных ситуаций');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (11, 'Административная ответственность');
INSERT INTO AGS_TYP_OBR (COD, NAME) VALUES (12, 'Иные вопросы');

INSERT INTO AGS_TYP_OTVET (COD, NAME) VALUES (1, 'Разъяснено устно');
INSERT INTO AGS_TYP_OTVET (COD, NAME) VALUES (2, 'Разъяснено по телефону');
INSERT INTO AGS_TYP_OTVET (COD, NAME) VALUES (3, 'Выданы памятки и нормативные документы');
INSERT INTO AGS_TYP_OTVET (COD, NAME) VALUES (4, 'Рекомендовано обратиться повторно');
INSERT INTO AGS_TYP_OTVET (COD, NAME) VALUES (5, 'Направлен письменный ответ');
INSERT INTO AGS_TYP_OTVET (COD, NAME) VALUES (6, 'Рекомендовано обратиться в другой орган');
INSERT INTO AGS_TYP_OTVET (COD, NAME) VALUES (7, 'Оставлено без рассмотрения');
INSERT INTO AGS_TYP_OTVET (COD, NAME) VALUES (8, 'Направлено письмо в организацию');
/* Planning: five years of an object's inspections by year and kind. */
CREATE INDEX PROV_OB_IDX_PLAN ON PROV_OB (ID_RAION, COD_IDENT, NOM_GOD, TIP_P);
/* the journal viewer: each journal's date columns with the department */
CREATE INDEX PROV_OB_IDX_R_DAT_F   ON PROV_OB (ID_RAION, DAT_F);
CREATE INDEX PROV_OB_IDX_R_DAT_VINES ON PROV_OB (ID_RAION, DAT_VINES);
CREATE INDEX OB_ACT_IDX_R_DAT      ON OB_ACT (ID_RAION, DAT);
CREATE INDEX OB_ACT_IDX_R_DAT_VIP  ON OB_ACT (ID_RAION, DAT_VIP);
CREATE INDEX OB_PREDP_IDX_R_DAT_VIEP ON OB_PREDP (ID_RAION, DAT_VIEP);
CREATE INDEX AGIT_RAB_IDX_R_DAT    ON AGIT_RAB (ID_RAION, DAT);
CREATE INDEX SR_PPA_IDX_R_DAT_Y    ON SR_PPA (ID_RAION, DAT_Y);
CREATE INDEX SR_PPA_IDX_R_DAT_P    ON SR_PPA (ID_RAION, DAT_P);
CREATE INDEX OB_OBUH_IDX_R_DAT_OBUH ON OB_OBUH (ID_RAION, DAT_OBUH);
CREATE INDEX OB_OBUH_IDX_R_DAT_NAPR ON OB_OBUH (ID_RAION, DAT_NAPR);
CREATE INDEX OB_PROP_IDX_R_DAT_PROP ON OB_PROP (ID_RAION, DAT_PROP);
CREATE INDEX OB_PROP_IDX_R_DAT_PROV ON OB_PROP (ID_RAION, DAT_PROV);
CREATE INDEX POG_OBG_IDX_R_DAT_RAZ ON POG_OBG (ID_RAION, DAT_RAZ);
CREATE INDEX OB_NOR_IDX_R_REG_ZEMK ON OB_NOR (ID_RAION, REG_ZEMK);
CREATE INDEX OB_DECLAR_IDX_R_DAT_NOM ON OB_DECLAR (ID_RAION, DAT_NOM);
CREATE INDEX OB_PRED_IDX_R_DAT_S   ON OB_PRED (ID_RAION, DAT_S);
CREATE INDEX CHS_OBG_IDX_R_DATE_ZVK ON CHS_OBG (ID_RAION, DATE_ZVK);
CREATE INDEX AGS_WORK_IDX_R_SROK_VIP ON AGS_WORK (ID_RAION, SROK_VIP);
CREATE INDEX OB_ADMPR_IDX_R_DAT_PRTCL ON OB_ADMPR (ID_RAION, DAT_PRTCL);
/* the journal of inspections read in the order of each of its orderings */
CREATE INDEX PROV_OB_IDX_R_NOM_BEG ON PROV_OB (ID_RAION, NOM, DAT_BEG);
CREATE INDEX PROV_OB_IDX_BEG_NOM   ON PROV_OB (DAT_BEG, NOM);
CREATE INDEX PROV_OB_IDX_F_NOM     ON PROV_OB (DAT_F, NOM);
CREATE INDEX PROV_OB_IDX_NOM       ON PROV_OB (NOM);
CREATE INDEX PROV_OB_IDX_FAM_BEG   ON PROV_OB (FAM, DAT_BEG);
/* the journal of administrative practice read in the order of its sortings */
CREATE INDEX OB_ADMPR_IDX_ORD_NOM  ON OB_ADMPR (NOM);
CREATE INDEX OB_ADMPR_IDX_ORD_YEAR ON OB_ADMPR (NOM_GOD, NOM);
CREATE INDEX OB_ADMPR_IDX_ORD_FAM  ON OB_ADMPR (FAM);
CREATE INDEX OB_ADMPR_IDX_ORD_DAT_V ON OB_ADMPR (DAT_V);

/* Marks of a portable copy (a department of database kind 99): a document
   written there, or one whose items, case record or violations change, is
   listed in MOBILE_TABLE until it is carried back to the main database. */
SET TERM ^ ;

CREATE TRIGGER OB_ACT_AIU_MOBILE FOR OB_ACT ACTIVE AFTER INSERT OR UPDATE POSITION 10 AS
BEGIN
  IF (EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = NEW.ID_RAION AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ACT', NEW.ID_RAION, NEW.UNI)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

CREATE TRIGGER OB_PREDP_AIU_MOBILE FOR OB_PREDP ACTIVE AFTER INSERT OR UPDATE POSITION 10 AS
BEGIN
  IF (EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = NEW.ID_RAION AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_PREDP', NEW.ID_RAION, NEW.UNI)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

CREATE TRIGGER OB_ADMPR_AIU_MOBILE FOR OB_ADMPR ACTIVE AFTER INSERT OR UPDATE POSITION 10 AS
BEGIN
  IF (EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = NEW.ID_RAION AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ADMPR', NEW.ID_RAION, NEW.UNI)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

CREATE TRIGGER ACT_NAR_AIUD_MOBILE FOR ACT_NAR ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
  DECLARE VARIABLE R INTEGER;
  DECLARE VARIABLE D INTEGER;
BEGIN
  IF (DELETING) THEN BEGIN R = OLD.ID_RAION; D = OLD.ACT; END
  ELSE BEGIN R = NEW.ID_RAION; D = NEW.ACT; END
  IF (D IS NOT NULL AND EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = :R AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ACT', :R, :D)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

CREATE TRIGGER AGS_WORK_AIUD_MOBILE FOR AGS_WORK ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
  DECLARE VARIABLE R INTEGER;
  DECLARE VARIABLE D INTEGER;
BEGIN
  IF (DELETING) THEN BEGIN R = OLD.ID_RAION; D = OLD.PREDP; END
  ELSE BEGIN R = NEW.ID_RAION; D = NEW.PREDP; END
  IF (D IS NOT NULL AND EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = :R AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_PREDP', :R, :D)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

CREATE TRIGGER OB_ADMDELO_AIUD_MOBILE FOR OB_ADMDELO ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
  DECLARE VARIABLE R INTEGER;
  DECLARE VARIABLE D INTEGER;
BEGIN
  IF (DELETING) THEN BEGIN R = OLD.ID_RAION; D = OLD.COD; END
  ELSE BEGIN R = NEW.ID_RAION; D = NEW.COD; END
  IF (D IS NOT NULL AND EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = :R AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ADMPR', :R, :D)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

CREATE TRIGGER ADMP_NAR_AIUD_MOBILE FOR ADMP_NAR ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
  DECLARE VARIABLE R INTEGER;
  DECLARE VARIABLE D INTEGER;
BEGIN
  IF (DELETING) THEN BEGIN R = OLD.ID_RAION; D = OLD.COD; END
  ELSE BEGIN R = NEW.ID_RAION; D = NEW.COD; END
  IF (D IS NOT NULL AND EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = :R AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ADMPR', :R, :D)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

/* A case's grounds (the case a ground is taken into and the one it leaves),
   its appeals and its representations (named by the case's number) go with it. */
CREATE TRIGGER OB_POVOD_AIUD_MOBILE FOR OB_POVOD ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (NOT DELETING AND NEW.UNI IS NOT NULL AND
      EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = NEW.ID_RAION AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ADMPR', NEW.ID_RAION, NEW.UNI)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
  IF (NOT INSERTING AND OLD.UNI IS NOT NULL AND
      EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = OLD.ID_RAION AND TIP_BD = 99) AND
      EXISTS (SELECT 1 FROM OB_ADMPR C WHERE C.ID_RAION = OLD.ID_RAION AND C.UNI = OLD.UNI)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ADMPR', OLD.ID_RAION, OLD.UNI)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

CREATE TRIGGER OB_ADMGALOB_AIUD_MOBILE FOR OB_ADMGALOB ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
  DECLARE VARIABLE R INTEGER;
  DECLARE VARIABLE D INTEGER;
BEGIN
  IF (DELETING) THEN BEGIN R = OLD.ID_RAION; D = OLD.COD; END
  ELSE BEGIN R = NEW.ID_RAION; D = NEW.COD; END
  IF (D IS NOT NULL AND EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = :R AND TIP_BD = 99)) THEN
    UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ADMPR', :R, :D)
      MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

CREATE TRIGGER OB_PRED_AIUD_MOBILE FOR OB_PRED ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
  DECLARE VARIABLE R INTEGER;
  DECLARE VARIABLE C VARCHAR(10);
  DECLARE VARIABLE N INTEGER;
  DECLARE VARIABLE P INTEGER;
  DECLARE VARIABLE U INTEGER;
BEGIN
  IF (DELETING) THEN BEGIN R = OLD.ID_RAION; C = OLD.COD_IDENT; N = OLD.N_ADM; P = OLD.COD_P; END
  ELSE BEGIN R = NEW.ID_RAION; C = NEW.COD_IDENT; N = NEW.N_ADM; P = NEW.COD_P; END
  IF (P = 1 AND N IS NOT NULL AND EXISTS (SELECT 1 FROM DISP_RAION WHERE COD = :R AND TIP_BD = 99)) THEN
    FOR SELECT UNI FROM OB_ADMPR WHERE ID_RAION = :R AND COD_IDENT = :C AND NOM = :N INTO :U DO
      UPDATE OR INSERT INTO MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) VALUES ('OB_ADMPR', :R, :U)
        MATCHING (TABLE_NAME, PK_ID_RAION, PK_UNI);
END^

SET TERM ; ^
/* the journal viewer: the date columns its menus offer that had no index with the department */
CREATE INDEX PROV_OB_IDX_R_PROCURAT ON PROV_OB (ID_RAION, DATE_PROCURAT);
CREATE INDEX SR_PPA_IDX_R_DAT_TO   ON SR_PPA (ID_RAION, DAT_TO);
CREATE INDEX SR_PPA_IDX_R_DAT_PROEKT ON SR_PPA (ID_RAION, DAT_PROEKT);
CREATE INDEX OB_PROP_IDX_R_DAT_K_P ON OB_PROP (ID_RAION, DAT_K_P);
CREATE INDEX OB_NOR_IDX_R_SROK     ON OB_NOR (ID_RAION, SROK_DEISTV);
CREATE INDEX OB_PRED_IDX_R_DAT_P   ON OB_PRED (ID_RAION, DAT_P);
CREATE INDEX OB_PRED_IDX_R_DAT_OTVET ON OB_PRED (ID_RAION, DAT_OTVET);
CREATE INDEX CHS_OBG_IDX_R_DATE_LIC ON CHS_OBG (ID_RAION, DATE_LIC);
/* the register optimisation: INN columns that name an organisation, and the activity wording */
CREATE INDEX OB_OBUH_IDX_INN       ON OB_OBUH (INN);
CREATE INDEX OB_KONSULT_IDX_ORG_INN ON OB_KONSULT (ORG_INN);
CREATE INDEX OB_ADMDELO_IDX_INN    ON OB_ADMDELO (INN);
CREATE INDEX AGS_VEDOMSTVO_IDX_INN ON AGS_VEDOMSTVO (INN);
CREATE INDEX OKVED_IDX_UPPER_NAME  ON OKVED COMPUTED BY (UPPER(NAME));
/* form 3-GPN: the grounds by the moment of their registration, with the department */
CREATE INDEX OB_POVOD_IDX_R_DAT_REG ON OB_POVOD (ID_RAION, DAT_REG);
/* the administrative practice by inspectors and the budget revenue summary:
   the dates of execution and of enforced collection, with the department */
CREATE INDEX OB_ADMPR_IDX_R_DAT_ISP ON OB_ADMPR (ID_RAION, DAT_ISP);
CREATE INDEX OB_ADMPR_IDX_R_DAT_PRINUD ON OB_ADMPR (ID_RAION, DAT_PRINUD);
/* form 3-GPN: the appeals by the date of their consideration, with the department */
CREATE INDEX IDX_F3GPN_GALOB_R_RASSM ON OB_ADMGALOB (ID_RAION, DAT_RASSM);
/* the civil-defence and emergency forms: the department of an object under
   each supervision (none for the others), so that the join of a record to
   its object card keeps to the card's identity */
CREATE INDEX IDX_GOCHS_OBJCT_GO ON OBJCT COMPUTED BY (IIF(NADZOR_GO = 'Y', ID_RAION, NULL));
CREATE INDEX IDX_GOCHS_OBJCT_CHS ON OBJCT COMPUTED BY (IIF(NADZOR_CHS = 'Y', ID_RAION, NULL));
