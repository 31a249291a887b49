/*
  Demonstration data: the department's work of the current year, so that
  the journals and the report forms of a demonstration data root show
  figures. Runs after demo_objects.sql.

  Every date lies between 1 January of the year in which the data is made
  and that day itself: inspections of each kind (planned, control of a
  prescription, on applications, special fire regime, commissioning, on
  orders of the Government, on the prosecutor's demand, a fire inquiry,
  documentary ones and one refused by the prosecutor's office), an act for
  each finished inspection with violations of every group of form 1-GPN,
  prescriptions with their items (some carried out, some checked),
  protocols under parts 12 to 14 of article 19.5 and other articles, and
  letters of each kind. A few inspections of civil defence and emergencies
  stand beside them.

  The head of the department, Бондаренко В.А., joins its inspectors
  (password 4444), so that the title pages of the reports are complete.
*/

INSERT INTO FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, ZVAN, STATUS, TEL, SUPER, PODPIS, UVOLEN, PRIM, TMP)
VALUES (123001, '4444', 'Бондаренко', 'Виктор', 'Александрович', 'Начальник отдела',
    'полковник внутренней службы', 'Главный государственный инспектор г. Краснодара по пожарному надзору',
    '(861) 262-45-18', 'N', 'Y', 'N', NULL, 'Бондаренко В.А.');

/* Parts 12 to 14 of article 19.5 under the codes form 1-GPN counts, and
   the budget classification codes of the fines. */
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, GPN, KEM_RASM, ENABLE_PROT, FL_L, FL_H, DOL_L, DOL_H,
    UL_L, UL_H, IP_L, IP_H)
VALUES (46, 46, 1905, '19.5 ч.12', 'Невыполнение в срок предписания органа ГПН',
    'Невыполнение в установленный срок законного предписания органа, осуществляющего федеральный государственный пожарный надзор',
    'Y', 'o', 'PR', 1500, 2000, 3000, 4000, 70000, 80000, 3000, 4000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, GPN, KEM_RASM, ENABLE_PROT, FL_L, FL_H, DOL_L, DOL_H,
    UL_L, UL_H, IP_L, IP_H)
VALUES (47, 47, 1905, '19.5 ч.13', 'Невыполнение предписания ГПН на объектах здравоохранения, образования, соцзащиты',
    'Невыполнение в установленный срок законного предписания органа, осуществляющего федеральный государственный пожарный надзор, на объектах защиты, на которых осуществляется деятельность в сфере здравоохранения, образования и социального обслуживания',
    'Y', 'o', 'PR', 3000, 4000, 15000, 20000, 90000, 100000, 15000, 20000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, GPN, KEM_RASM, ENABLE_PROT, FL_L, FL_H, DOL_L, DOL_H,
    UL_L, UL_H, IP_L, IP_H)
VALUES (48, 48, 1905, '19.5 ч.14', 'Повторное невыполнение предписания органа ГПН',
    'Повторное совершение административного правонарушения, предусмотренного частью 12 или 13 настоящей статьи',
    'Y', 'o', 'PR', 4000, 5000, 15000, 20000, 150000, 200000, 15000, 20000);
INSERT INTO AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB) VALUES (0, 1, 'Штрафы по ст. 20.4 КоАП РФ', '17711627000016000140', 100, 0);
INSERT INTO AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB) VALUES (0, 46, 'Штрафы по ст. 19.5 КоАП РФ', '17711690040046000140', 0, 100);
INSERT INTO AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB) VALUES (0, 47, 'Штрафы по ст. 19.5 КоАП РФ', '17711690040046000140', 0, 100);
INSERT INTO AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB) VALUES (0, 48, 'Штрафы по ст. 19.5 КоАП РФ', '17711690040046000140', 0, 100);

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE jan1 DATE;
  DECLARE days INTEGER;
  DECLARE i INTEGER;
  DECLARE k INTEGER;
  DECLARE m INTEGER = 0;
  DECLARE kind INTEGER;
  DECLARE typ INTEGER;
  DECLARE obj INTEGER;
  DECLARE ident VARCHAR(10);
  DECLARE inspector VARCHAR(50);
  DECLARE pos INTEGER;
  DECLARE dat_p DATE;
  DECLARE dat_beg DATE;
  DECLARE dat_f DATE;
  DECLARE otkaz DATE;
  DECLARE docum CHAR(1);
  DECLARE procurat DATE;
  DECLARE prov INTEGER;
  DECLARE act INTEGER;
  DECLARE predp INTEGER;
  DECLARE nviol INTEGER;
  DECLARE notdone INTEGER;
  DECLARE meropr INTEGER;
  DECLARE vidnar INTEGER;
  DECLARE done DATE;
  DECLARE nom_prov1 INTEGER = 0;
  DECLARE nom_prov2 INTEGER = 0;
  DECLARE nom_prov3 INTEGER = 0;
  DECLARE nom INTEGER;
  DECLARE nom_act INTEGER = 0;
  DECLARE nom_predp INTEGER = 0;
  DECLARE year_now INTEGER;
BEGIN
  year_now = EXTRACT(YEAR FROM CURRENT_DATE);
  jan1 = CAST(year_now || '-01-01' AS DATE);
  days = CURRENT_DATE - jan1;

  i = 1;
  WHILE (i <= 24) DO
  BEGIN
    /* kinds: 1 planned, 2 control, 3 and 35 applications, 33 special regime,
       34 commissioning, 24 Government, 4 prosecutor, 8 fire inquiry */
    kind = DECODE(i, 7, 2, 8, 2, 9, 2, 10, 3, 11, 35, 12, 33, 13, 34, 14, 24, 15, 4, 16, 8,
                  18, 3, 19, 3, 21, 2, 22, 3, 1);
    typ = DECODE(i, 23, 2, 24, 3, 1);
    obj = DECODE(i, 23, 4, 24, 11, MOD(i * 7, 25) + 1);
    IF (typ = 1 AND obj IN (4, 11)) THEN obj = obj + 1;
    SELECT COD_IDENT FROM OBJCT WHERE ID_RAION = 123001 AND OBJCT_COD = :obj INTO :ident;
    inspector = DECODE(MOD(i, 3), 0, 'Ковалев С.Н.', 1, 'Петренко А.В.', 'Шевченко О.И.');
    pos = DECODE(i, 1, 3, 2, 12, 3, 25, 4, 38, 5, 52, 6, 66, 7, 30, 8, 55, 9, 80, 10, 20, 11, 33, 12, 41,
                 13, 47, 14, 58, 15, 63, 16, 72, 17, 44, 18, 61, 19, 50, 20, 100, 21, 90, 22, 85, 23, 28, 24, 57);
    docum = IIF(i IN (17, 18), 'Y', NULL);
    dat_beg = jan1 + (days * pos) / 100;
    dat_p = IIF(kind = 1, dat_beg, NULL);
    dat_f = MINVALUE(dat_beg + MOD(i, 3) + 1, CURRENT_DATE);
    otkaz = NULL;
    procurat = IIF(kind IN (3, 35, 33, 34), dat_beg - 1, NULL);
    IF (i = 19) THEN
    BEGIN
      /* refused by the prosecutor's office */
      otkaz = dat_beg;
      dat_f = NULL;
      procurat = NULL;
    END
    IF (i = 20) THEN
      /* planned for today, not finished yet */
      dat_f = NULL;
    IF (typ = 1) THEN BEGIN nom_prov1 = nom_prov1 + 1; nom = nom_prov1; END
    ELSE IF (typ = 2) THEN BEGIN nom_prov2 = nom_prov2 + 1; nom = nom_prov2; END
    ELSE BEGIN nom_prov3 = nom_prov3 + 1; nom = nom_prov3; END

    prov = GEN_ID(GEN_PROV_OB_ID, 1);
    INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P,
        DATE_PROCURAT, NOM_PROCURAT, DAT_BEG, DOCUMENTAR, KOL_D, KOL_HOURS, DAT_F, DAT_OTKAZ, MOTIVE_OTKAZ, FAM, PRIM)
    VALUES (123001, :prov, :ident, :ident, :kind, :typ, :nom, :year_now, :dat_p,
        :procurat, IIF(:procurat IS NULL, NULL, '7-' || :i || '-' || :year_now), :dat_beg, :docum,
        MOD(:i, 3) + 1, 8 * (MOD(:i, 3) + 1), :dat_f, :otkaz, IIF(:otkaz IS NULL, NULL, 20), :inspector,
        IIF(:kind = 8, 'Проверка по факту пожара', NULL));
    INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
    VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);

    IF (dat_f IS NOT NULL) THEN
    BEGIN
      /* the act: violations of the kinds in turn, so that every group shows */
      nviol = IIF(i = 18, 0, MOD(i, 4) + 2);
      act = GEN_ID(GEN_OB_ACT_ID, 1);
      nom_act = nom_act + 1;
      INSERT INTO OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, DAT, DAT_VIP,
          KOL_M, FAM)
      VALUES (123001, :act, :prov, :ident, :kind, :typ, :nom_act, :year_now, :dat_f, :dat_f, :nviol, :inspector);
      IF (nviol > 0 AND typ = 1) THEN
      BEGIN
        predp = GEN_ID(GEN_OB_PREDP_ID, 1);
        nom_predp = nom_predp + 1;
        INSERT INTO OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, DAT,
            DAT_VIEP, VID, KOL_M, FAM, INSPEK)
        VALUES (123001, :predp, :prov, :ident, :kind, :typ, :nom_predp, :year_now, :dat_f, :dat_f + 90,
            IIF(:i IN (2, 10), 23, 22), :nviol, :inspector, :inspector);
      END
      notdone = 0;
      k = 1;
      WHILE (k <= nviol) DO
      BEGIN
        meropr = DECODE(MOD(m, 17), 0, 12, 1, 1, 2, 24, 3, 6, 4, 10, 5, 20, 6, 3, 7, 11, 8, 21, 9, 4,
                        10, 22, 11, 5, 12, 23, 13, 13, 14, 2, 15, 35, 40);
        IF (typ <> 1) THEN meropr = DECODE(typ, 2, 201, 311);
        vidnar = NULL;
        SELECT FIRST 1 UNI FROM AGS_VID_NAR
         WHERE COD_MEROPR = :meropr AND TYP_NADZOR = :typ ORDER BY UNI INTO :vidnar;
        INSERT INTO ACT_NAR (ID_RAION, COD, ACT, NUM_PP, COD_MEROPR, NAME, NAIMEN, DOC_COD, FULL_NAME_DOC,
            COD_IDENT)
        SELECT 123001, GEN_ID(GEN_ACT_NAR, 1), :act, :k, v.COD_MEROPR, m.NAME1, v.NAIMEN, v.DOC_COD,
               v.FULL_NAME_DOC, :ident
          FROM AGS_VID_NAR v LEFT JOIN AGS_VID_MEROPR m ON m.COD = v.COD_MEROPR
         WHERE v.ID_RAION = 0 AND v.UNI = :vidnar;
        IF (typ = 1) THEN
        BEGIN
          /* two items in three carried out by now */
          done = IIF(MOD(m, 3) = 0, NULL, dat_f + (CURRENT_DATE - dat_f) * 2 / 3);
          IF (done IS NULL) THEN notdone = notdone + 1;
          INSERT INTO AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, COD_MEROPR, NAME, NAIMEN, DOC_COD, FULL_NAME_DOC,
              COD_IDENT, SROK_VIP, DATE_VIP)
          SELECT 123001, GEN_ID(GEN_PREDP, 1), :predp, :k, v.COD_MEROPR, m.NAME1, v.NAIMEN, v.DOC_COD,
                 v.FULL_NAME_DOC, :ident, :dat_f + 90, :done
            FROM AGS_VID_NAR v LEFT JOIN AGS_VID_MEROPR m ON m.COD = v.COD_MEROPR
           WHERE v.ID_RAION = 0 AND v.UNI = :vidnar;
        END
        m = m + 1;
        k = k + 1;
      END
      /* the first prescriptions have had their control check */
      IF (nviol > 0 AND typ = 1 AND pos <= 45) THEN
        UPDATE OB_PREDP SET DAT_K_P = :dat_f + (CURRENT_DATE - :dat_f) * 3 / 4, KOL_NV = :notdone
         WHERE ID_RAION = 123001 AND UNI = :predp;
    END
    i = i + 1;
  END

  /* The control inspections check the first prescriptions. */
  UPDATE PROV_OB p SET UNI_PREDP = (SELECT MIN(r.UNI) FROM OB_PREDP r WHERE r.ID_RAION = 123001 AND r.DAT < p.DAT_BEG)
   WHERE p.ID_RAION = 123001 AND p.TIP_P = 2 AND p.TYP_NADZOR = 1;

  /* Protocols: parts 12 to 14 of article 19.5 and article 20.4. */
  i = 1;
  WHILE (i <= 6) DO
  BEGIN
    pos = DECODE(i, 1, 18, 2, 34, 3, 49, 4, 66, 5, 81, 93);
    dat_beg = jan1 + (days * pos) / 100;
    SELECT FIRST 1 SKIP (:i - 1) UNI, COD_IDENT FROM PROV_OB
     WHERE ID_RAION = 123001 AND TYP_NADZOR = 1 AND DAT_F IS NOT NULL ORDER BY UNI INTO :prov, :ident;
    k = GEN_ID(GEN_OB_ADMPR_ID, 1);
    INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N,
        LISO, FIO_NAK, NAK_NAME, NAK_OTCH, FAM, DAT_PRTCL, TIP_AD_PR, SUMMA, DAT_POST, NOM1, NUM_POST)
    VALUES (123001, :k, :ident, :prov, :dat_beg, :i, :year_now, 1, 9, DECODE(:i, 1, 46, 2, 47, 3, 48, 4, 46, 5, 1, 3),
        DECODE(:i, 3, 'Юридическое лицо', 6, 'Юридическое лицо', 'Должностное лицо'),
        DECODE(:i, 1, 'Кравченко', 2, 'Морозов', 3, 'ООО "Южный торговый центр"', 4, 'Белова', 5, 'Гончаренко',
               'ГБУЗ "Городская больница № 3"'),
        DECODE(:i, 1, 'Елена', 2, 'Игорь', 4, 'Марина', 5, 'Сергей', NULL),
        DECODE(:i, 1, 'Михайловна', 2, 'Петрович', 4, 'Андреевна', 5, 'Васильевич', NULL),
        DECODE(MOD(:i, 3), 0, 'Ковалев С.Н.', 1, 'Петренко А.В.', 'Шевченко О.И.'), :dat_beg,
        IIF(:i <= 4, 'Штраф', NULL), DECODE(:i, 1, 3000, 2, 15000, 3, 90000, 4, 4000, NULL),
        IIF(:i <= 4, MINVALUE(:dat_beg + 10, CURRENT_DATE), NULL), IIF(:i <= 4, :i, NULL),
        IIF(:i <= 4, :i || '/' || :year_now, NULL));
    INSERT INTO OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR)
    VALUES (123001, GEN_ID(GEN_OB_ADMDELO, 1), :k, :year_now, 1);
    i = i + 1;
  END

  /* Letters: a representation and information letters of each kind. */
  i = 1;
  WHILE (i <= 9) DO
  BEGIN
    kind = DECODE(i, 1, 1, 2, 30, 3, 31, 4, 32, 5, 33, 6, 34, 7, 35, 8, 30, 33);
    pos = DECODE(i, 1, 22, 2, 31, 3, 40, 4, 52, 5, 60, 6, 68, 7, 77, 8, 88, 96);
    dat_beg = jan1 + (days * pos) / 100;
    SELECT FIRST 1 SKIP (:i - 1) UNI, COD_IDENT FROM PROV_OB
     WHERE ID_RAION = 123001 AND TYP_NADZOR = 1 ORDER BY UNI INTO :prov, :ident;
    INSERT INTO OB_PRED (ID_RAION, UNI, COD_P, N_ISX, DAT_S, TEXT, NOM, GOD, UNI_PROVERKA, COD_IDENT, FAM, TYP_NADZOR)
    VALUES (123001, GEN_ID(GEN_OB_PRED_ID, 1), :kind, '23-1-1-' || (100 + :i * 7), :dat_beg,
        DECODE(:kind, 1, 'Об устранении причин и условий, способствовавших совершению административного правонарушения',
               30, 'О состоянии пожарной безопасности объектов муниципального образования',
               31, 'О нарушениях требований пожарной безопасности на объектах социальной сферы',
               32, 'О нарушениях требований пожарной безопасности, выявленных при проверках',
               33, 'О необходимости устранения нарушений требований пожарной безопасности',
               34, 'О соблюдении мер пожарной безопасности в период новогодних праздников',
               35, 'О результатах надзорной деятельности'),
        :i, :year_now, :prov, :ident, 'Ковалев С.Н.', 1);
    i = i + 1;
  END
END^
SET TERM ; ^

/* Commissions: the head of every begun inspection as chairman, a second
   inspector in every third one; experts of two inspections. */
INSERT INTO COMMISSION_INSPEK (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM, NAME, OTCH, DOLG, STATUS, PRETSEDATEL)
SELECT P.ID_RAION, GEN_ID(GEN_COMMISSION_INSPEK, 1), 'PROV_OB', P.UNI, F.FAM, F.NAME, F.OTCH, F.DOLG, F.STATUS, 'Y'
  FROM PROV_OB P JOIN FIO F ON F.ID_RAION = P.ID_RAION AND F.TMP = P.FAM
 WHERE P.ID_RAION = 123001 AND P.DAT_BEG IS NOT NULL;
INSERT INTO COMMISSION_INSPEK (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM, NAME, OTCH, DOLG, STATUS, PRETSEDATEL)
SELECT P.ID_RAION, GEN_ID(GEN_COMMISSION_INSPEK, 1), 'PROV_OB', P.UNI, 'Шевченко', 'Ольга', 'Игоревна', 'Инспектор',
       'Государственный инспектор', 'N'
  FROM PROV_OB P
 WHERE P.ID_RAION = 123001 AND P.DAT_BEG IS NOT NULL AND MOD(P.UNI, 3) = 0 AND P.FAM <> 'Шевченко О.И.';
INSERT INTO COMMISSION_EXPERT (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM, NAME, OTCH, DOLG, ORGAN_AKKRED, REKV_AKKRED,
    D_START, D_END)
SELECT P.ID_RAION, GEN_ID(GEN_COMMISSION_EXPERT, 1), 'PROV_OB', P.UNI, 'Орлов', 'Иван', 'Петрович', 'Эксперт',
       'Федеральная служба по аккредитации', 'Аттестат аккредитации № RA.RU.21ПБ17', P.DAT_BEG - 400, P.DAT_BEG + 1000
  FROM PROV_OB P
 WHERE P.ID_RAION = 123001 AND P.DAT_BEG IS NOT NULL AND MOD(P.UNI, 10) = 1;

/* Document numbers continue after the demonstration documents (common numbering of the department). */
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
SELECT 'PROV_OB', TYP_NADZOR, 0, NOM_GOD, MAX(NOM) FROM PROV_OB WHERE ID_RAION = 123001 GROUP BY TYP_NADZOR, NOM_GOD;
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
SELECT 'OB_ACT', TYP_NADZOR, 0, NOM_GOD, MAX(NOM) FROM OB_ACT WHERE ID_RAION = 123001 GROUP BY TYP_NADZOR, NOM_GOD;
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
SELECT 'OB_PREDP', TYP_NADZOR, 0, NOM_GOD, MAX(NOM) FROM OB_PREDP WHERE ID_RAION = 123001 GROUP BY TYP_NADZOR, NOM_GOD;

/* Records of the objects themselves: sub-objects, the water supply, fire
   automatics on every tab with their organisations, civil-defence
   structures and property, emergencies of three kind levels, transport
   territories, and a municipal formation (its menu item shows in a database
   of kind 2: set TIP_BD of the department's DISP_RAION row to 2). */
INSERT INTO POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET, KOL_DOM, NAME)
VALUES (123001, 1, '1721001', 'ОСНОВНОЙ КОРПУС', '(861) 252-14-47', 'Директор Кравченко Е.М.');
INSERT INTO POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET, KOL_DOM, NAME)
VALUES (123001, 2, '1721001', 'СПОРТИВНЫЙ ЗАЛ', '(861) 252-14-48', 'Завхоз Лысенко П.П.');
INSERT INTO POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET, KOL_DOM, NAME)
VALUES (123001, 3, '1021011', 'КОТЕЛЬНАЯ', '(861) 231-40-02', 'Главный инженер Руденко В.С.');
SET GENERATOR GEN_POD_OBJ_ID TO 3;

INSERT INTO OB_VODOPR (ID_RAION, OBJCT_COD, COD_IDENT, VODOPROV, ISPR, OBSLUJ, DAT_LAST, KOL_PK, DIAM, PRIM)
VALUES (123001, 1, '1721001', 1, 1, 1, CURRENT_DATE, 8, 50,
    'ПК в коридорах 1-3 этажей у лестничных клеток; насосы-повысители в подвале, помещение № 4.');

INSERT INTO SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, NADO, DAT_Y, KOL_PPA, T_SOST, DAT_P, GOD, NOMER, POM, POD_OBJ, FAM,
    INN_PLANNER, INN_INSTALL, INN_SERVICING, N_PR, DAT_PROEKT, PLOSAD, DAT_TO, TIP_AVTO)
VALUES (123001, 1, '1721001', 1, 'N', CURRENT_DATE, 1, 1, CURRENT_DATE, EXTRACT(YEAR FROM CURRENT_DATE), 1,
    'Все помещения здания', 'ОСНОВНОЙ КОРПУС', 'Петренко А.В.', '2310120936', '2308113924', '2312196401', '145',
    CURRENT_DATE, '17/24', CURRENT_DATE, 'Прибор ППК "Сигнал-20П"');
INSERT INTO SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, NADO, DAT_Y, KOL_PPA, T_SOST, DAT_P, GOD, NOMER, POM, FAM,
    INN_INSTALL, INN_SERVICING, N_PR, DAT_PROEKT, PLOSAD, DAT_TO)
VALUES (123001, 2, '1721001', 13, 'N', CURRENT_DATE, 1, 1, CURRENT_DATE, EXTRACT(YEAR FROM CURRENT_DATE), 2,
    'Коридоры и лестничные клетки', 'Петренко А.В.', '2308113924', '2312196401', '146', CURRENT_DATE, '17/24',
    CURRENT_DATE);
INSERT INTO SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, NADO, DAT_Y, KOL_PPA, T_SOST, DAT_P, GOD, NOMER, POM, FAM)
VALUES (123001, 3, '1721001', 10, 'Y', NULL, 1, 2, CURRENT_DATE, EXTRACT(YEAR FROM CURRENT_DATE), 3,
    'Лестничные клетки', 'Петренко А.В.');
INSERT INTO SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, NADO, DAT_Y, KOL_PPA, T_SOST, DAT_P, GOD, NOMER, POM, FAM,
    INN_INSTALL, INN_SERVICING, PLOSAD, DAT_TO)
VALUES (123001, 4, '1721001', 18, 'N', CURRENT_DATE, 1, 1, CURRENT_DATE, EXTRACT(YEAR FROM CURRENT_DATE), 4,
    'Помещение охраны', 'Петренко А.В.', '2308113924', '2312196401', '18/24', CURRENT_DATE);
INSERT INTO SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, NADO, DAT_Y, KOL_PPA, T_SOST, DAT_P, GOD, NOMER, POM, POD_OBJ, FAM,
    INN_PLANNER, INN_INSTALL)
VALUES (123001, 5, '1021011', 5, 'N', CURRENT_DATE, 2, 3, CURRENT_DATE, EXTRACT(YEAR FROM CURRENT_DATE), 5,
    'Серверная, электрощитовая', 'КОТЕЛЬНАЯ', 'Шевченко О.И.', '2310120936', '2308113924');
SET GENERATOR GEN_SR_PPA_ID TO 5;
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
VALUES ('SR_PPA', 0, 0, EXTRACT(YEAR FROM CURRENT_DATE), 5);

INSERT INTO GO_OBJCT (ID_RAION, UNI, OBJCT_COD, NOM, NAME, VID, ADRES, TEL, OTV_FAM, OTV_NAME, OTV_OTCH, INFO)
VALUES (123001, 1, 11, 1, 'Защитное сооружение ГО № 23-117', 1, 'г. Краснодар, территория завода, корпус 2',
    '(861) 231-40-10', 'Руденко', 'Виктор', 'Степанович', 'Вместимость 300 человек.');
INSERT INTO GO_OBJCT (ID_RAION, UNI, OBJCT_COD, NOM, NAME, VID, ADRES, TEL, OTV_FAM, OTV_NAME, OTV_OTCH)
VALUES (123001, 2, 11, 2, 'Укрытие в подвале административного корпуса', 2, 'г. Краснодар, территория завода',
    '(861) 231-40-11', 'Коваленко', 'Ольга', 'Ивановна');
SET GENERATOR GEN_GO_OBJCT TO 2;
INSERT INTO GO_VESHI (ID_RAION, UNI, OBJCT_COD, NOM, DT, VID, NORMA_POLOG, FACT_NALICH, SOST, INFO)
VALUES (123001, 1, 11, 1, CURRENT_DATE, 1, 350, 320, 1, 'Склад имущества ГО, корпус 2.');
INSERT INTO GO_VESHI (ID_RAION, UNI, OBJCT_COD, NOM, DT, VID, NORMA_POLOG, FACT_NALICH, SOST)
VALUES (123001, 2, 11, 2, CURRENT_DATE, 2, 40, 40, 1);
SET GENERATOR GEN_GO_VESHI TO 2;

INSERT INTO CHS_OBG (ID_RAION, UNI, COD_IDENT, DATE_ZVK, TIME_ZVK, DATE_LIC, TIME_LIC, NAME, ID_VIDCHS, ID_SCALE,
    REASON, GIB, TRAVM, YSCHERB, SPASENO, FAM, TEXT)
VALUES (123001, 1, '1021011', CURRENT_DATE, '08:40:00', CURRENT_DATE, '11:15:00', 'Пожар в котельной', 111, 1,
    'Нарушение правил эксплуатации газового оборудования', 0, 1, 450000, 12, 'Шевченко О.И.',
    'Возгорание в помещении котельной, площадь 40 кв. м.');
INSERT INTO CHS_OBG (ID_RAION, UNI, COD_IDENT, DATE_ZVK, TIME_ZVK, NAME, ID_VIDCHS, ID_SCALE, REASON, FAM)
VALUES (123001, 2, '1021011', CURRENT_DATE, '14:05:00', 'Авария на системах жизнеобеспечения', 13, 1,
    'Повреждение теплотрассы', 'Шевченко О.И.');
INSERT INTO CHS_OBG (ID_RAION, UNI, COD_IDENT, DATE_ZVK, TIME_ZVK, NAME, ID_VIDCHS, ID_SCALE, FAM)
VALUES (123001, 3, '1021011', CURRENT_DATE, '19:30:00', 'Угроза техногенной ЧС', 1, 1, 'Петренко А.В.');
SET GENERATOR GEN_CHS_OBG_ID TO 3;

INSERT INTO OB_TERRITORY (ID_RAION, UNI, NAME, VID, KATEG, SOBSTV, INN, NP_COD, ADR_COD, DOM)
VALUES (123001, 1, 'Автовокзал «Краснодар-1»', 1, 2, 14, '2310104589', 1, 1, '5');
INSERT INTO OB_TERRITORY (ID_RAION, UNI, NAME, VID, KATEG, SOBSTV, INN, NP_COD, ADR_COD, DOM)
VALUES (123001, 2, 'Железнодорожная станция Краснодар-2', 3, 5, 14, '2310120936', 1, 2, '1');
SET GENERATOR GEN_OB_TERRITORY TO 2;
UPDATE OBJCT SET ID_TERRITORY = 1 WHERE ID_RAION = 123001 AND OBJCT_COD IN (9, 10);

INSERT INTO OB_MUNIC_OFFICE (ID_RAION, UNI, NAME) VALUES (123001, 1, 'Елизаветинский сельский округ');
SET GENERATOR GEN_OB_MUNIC_OFFICE TO 1;
UPDATE PUNKT SET MUNICIP = 1 WHERE ID_RAION = 123001 AND ID = 2;

/* Administrative cases: the payee of the department's fines, the kinds of suspension, the case
   numbering after the demonstration cases, the resolutions of the fined cases (the first joins
   case 6 into its resolution), and two cases at their first stages. */
INSERT INTO OB_BANK (ID_RAION, COD, NAME, INN, KPP, NOMSHET, BIK, OKATO, KBK, NAME_B, SCHET_B)
VALUES (123001, 1, 'УФК по Краснодарскому краю (Главное управление ЗЕМК России по Краснодарскому краю)',
    '2310031475', '231001001', '40101810300000010013', '040349001', '03701000', '17711627000016000140',
    'Южное ГУ Банка России', '00000000000000000000');
INSERT INTO AGS_PRIOS (COD, NAME) VALUES (1, 'Приостановление деятельности объекта');
INSERT INTO AGS_PRIOS (COD, NAME) VALUES (2, 'Приостановление эксплуатации помещения');
INSERT INTO AGS_PRIOS (COD, NAME) VALUES (3, 'Приостановление оказания услуг');
UPDATE OB_ADMPR SET NUM_UNI = UNI, DAT_REG = DAT_POST, DAT_VR_POST = DAT_POST, KEM_W_PR = FAM,
    NUM_POST = CAST(NOM1 AS VARCHAR(20)), OP_DAT_V3 = DAT_V + 5
 WHERE ID_RAION = 123001 AND NOM1 IS NOT NULL;
UPDATE OB_ADMDELO D SET D.POST_TIP = 1, D.NARUH = '(-1)'
 WHERE D.ID_RAION = 123001
   AND EXISTS (SELECT 1 FROM OB_ADMPR A WHERE A.ID_RAION = D.ID_RAION AND A.UNI = D.COD AND A.NOM1 IS NOT NULL);
UPDATE OB_ADMPR J SET J.TIP_AD_PR = 'В другом ДАП',
    J.NUM_UNI = (SELECT A.UNI FROM OB_ADMPR A WHERE A.ID_RAION = 123001 AND A.NOM = 1 AND A.TYP_NADZOR = 1
                  AND A.NOM_GOD = J.NOM_GOD),
    J.NOM1 = 1, J.NUM_POST = '1',
    J.DAT_POST = (SELECT A.DAT_POST FROM OB_ADMPR A WHERE A.ID_RAION = 123001 AND A.NOM = 1 AND A.TYP_NADZOR = 1
                  AND A.NOM_GOD = J.NOM_GOD)
 WHERE J.ID_RAION = 123001 AND J.NOM = 6 AND J.TYP_NADZOR = 1;
UPDATE OB_ADMPR SET OP_DAT_V1 = DAT_V WHERE ID_RAION = 123001 AND NOM = 5 AND TYP_NADZOR = 1;
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
SELECT 'OB_ADMPR', TYP_NADZOR, 0, NOM_GOD, MAX(NOM) FROM OB_ADMPR WHERE ID_RAION = 123001 GROUP BY TYP_NADZOR, NOM_GOD;

/* Training and fire-proofing, fires, propaganda work and consultations of
   the department, dated back from the day the data is made (some within the
   last seven days). */
INSERT INTO OB_OBUH (ID_RAION, UNI, NOMER, GOD, TYP_NADZOR, COD_IDENT, FAM, DAT_NAPR, DAT_OBUH, DOLGN, FIO, N_DOC, INN)
VALUES (123001, GEN_ID(GEN_OB_OBUH_UNI, 1), 1, EXTRACT(YEAR FROM CURRENT_DATE), 1, '1721001', 'Петренко А.В.',
    CURRENT_DATE - 3, CURRENT_DATE - 1, 'Директор', 'Кравченко Елена Михайловна', 'Удостоверение № 118',
    '2311047125');
INSERT INTO OB_OBUH (ID_RAION, UNI, NOMER, GOD, TYP_NADZOR, COD_IDENT, FAM, DAT_NAPR, DAT_OBUH, DOLGN, FIO, N_DOC)
VALUES (123001, GEN_ID(GEN_OB_OBUH_UNI, 1), 2, EXTRACT(YEAR FROM CURRENT_DATE), 1, '1721001', 'Петренко А.В.',
    CURRENT_DATE - 2, NULL, 'Завхоз', 'Лысенко Петр Иванович', NULL);
INSERT INTO OB_OBUH (ID_RAION, UNI, NOMER, GOD, TYP_NADZOR, COD_IDENT, FAM, DAT_NAPR, DAT_OBUH, DOLGN, FIO, N_DOC)
VALUES (123001, GEN_ID(GEN_OB_OBUH_UNI, 1), 1, EXTRACT(YEAR FROM CURRENT_DATE), 2, '1721001', 'Петренко А.В.',
    CURRENT_DATE - 20, CURRENT_DATE - 12, 'Заместитель директора', 'Гончаренко Ирина Сергеевна', 'Свидетельство № 7');
INSERT INTO OB_OBUH (ID_RAION, UNI, NOMER, GOD, TYP_NADZOR, COD_IDENT, FAM, DAT_NAPR, DAT_OBUH, DOLGN, FIO, N_DOC)
VALUES (123001, GEN_ID(GEN_OB_OBUH_UNI, 1), 1, EXTRACT(YEAR FROM CURRENT_DATE), 3, '1721001', 'Петренко А.В.',
    CURRENT_DATE - 30, CURRENT_DATE - 25, 'Директор', 'Кравченко Елена Михайловна', 'Удостоверение № 52');
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
SELECT 'OB_OBUH', TYP_NADZOR, 123001, GOD, MAX(NOMER) FROM OB_OBUH WHERE ID_RAION = 123001 GROUP BY TYP_NADZOR, GOD;
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
SELECT 'OB_OBUH', TYP_NADZOR, 0, GOD, MAX(NOMER) FROM OB_OBUH WHERE ID_RAION = 123001 GROUP BY TYP_NADZOR, GOD;

INSERT INTO OB_PROP (ID_RAION, UNI, NOMER, COD_IDENT, POD_OBJ, FAM, DAT_PROP, DAT_K_P, SOSTAV, WHAT_PROP, GR_PR,
    PLOSAD, VID_PR, NADO, INN, DAT_PROV, N_IPL, PRIM, SOST)
VALUES (123001, GEN_ID(GEN_OB_PROP_UNI, 1), 1, '1721001', 'ОСНОВНОЙ КОРПУС', 'Петренко А.В.', CURRENT_DATE - 40,
    CURRENT_DATE + 690, 'ОЗС "Пирилакс", сертификат пожарной безопасности № С-RU.ПБ01.В.00432',
    'Стропила и обрешетка кровли', 'I', 640, 'Пропитка', 'N', '2311047125', CURRENT_DATE - 5, 'ИПЛ-17/24',
    'Проверено испытательной пожарной лабораторией, отбор проб с трех участков, соответствует', 'Y');
INSERT INTO OB_PROP (ID_RAION, UNI, NOMER, COD_IDENT, FAM, DAT_PROP, DAT_K_P, SOSTAV, WHAT_PROP, GR_PR, PLOSAD,
    VID_PR, NADO, SOST)
VALUES (123001, GEN_ID(GEN_OB_PROP_UNI, 1), 2, '1721001', 'Петренко А.В.', CURRENT_DATE - 6, CURRENT_DATE + 359,
    'Краска огнезащитная "Полистил"', 'Металлические колонны спортзала', 'II', 85, 'Покраска', 'Y', 'N');
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
VALUES ('OB_PROP', 0, 123001, EXTRACT(YEAR FROM CURRENT_DATE), 2);
INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
VALUES ('OB_PROP', 0, 0, EXTRACT(YEAR FROM CURRENT_DATE), 2);

INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, POD_OBJ, UNI_PROVERKA, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM,
    ID_MESTO, ID_PRICH, ID_REZ, YPA, NYPA, MERI, FAM)
SELECT FIRST 1 123001, GEN_ID(GEN_POG_OBG_ID, 1), P.COD_IDENT, 'ОСНОВНОЙ КОРПУС', P.UNI, P.DAT_BEG - 1, P.DAT_BEG,
    45000, 0, 1, 23, 16, 1, 3, 1, 'Заведующему хозяйством объявлен выговор', 'Петренко А.В.'
  FROM PROV_OB P WHERE P.ID_RAION = 123001 AND P.TIP_P = 8 ORDER BY P.UNI;
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_MESTO, ID_PRICH, ID_REZ,
    YPA, NYPA, MERI, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '1721001', CURRENT_DATE - 4, CURRENT_DATE - 2, 12000, 0, 0, 31, 11, 4, 1,
    2, 'Виновный привлечен к административной ответственности по ст. 20.4 КоАП РФ', 'Петренко А.В.');

INSERT INTO AGIT_RAB (ID_RAION, UNI, DAT, VID, KOL, KOL_L, TEMA, FAM, COD_IDENT, PRIM, TYP_NADZOR)
VALUES (123001, GEN_ID(GEN_AGIT_RAB_ID, 1), CURRENT_DATE - 2, 8, 1, 35, 2, 'Петренко А.В.', '1721001',
    'Беседа с учителями о действиях при пожаре', 1);
INSERT INTO AGIT_RAB (ID_RAION, UNI, DAT, VID, KOL, KOL_L, TEMA, FAM, COD_IDENT, PRIM, TYP_NADZOR)
VALUES (123001, GEN_ID(GEN_AGIT_RAB_ID, 1), CURRENT_DATE - 9, 11, 2, 0, 7, 'Петренко А.В.', '1721001',
    'Стенды в холле первого этажа', 1);
INSERT INTO AGIT_RAB (ID_RAION, UNI, DAT, VID, KOL, KOL_L, TEMA, FAM, COD_IDENT, PRIM, UNI_PROVERKA, TIP_O,
    TYP_NADZOR)
SELECT FIRST 1 123001, GEN_ID(GEN_AGIT_RAB_ID, 1), P.DAT_BEG, 10, 1, 24, 5, 'Петренко А.В.', P.COD_IDENT,
    'Инструктаж персонала в ходе проверки', P.UNI, P.TIP_P, P.TYP_NADZOR
  FROM PROV_OB P WHERE P.ID_RAION = 123001 AND P.TIP_P = 1 AND P.DAT_BEG IS NOT NULL ORDER BY P.UNI;

INSERT INTO OB_KONSULT (ID_RAION, UNI, DAT, TIM, N_KARTA, FIO_GRAGDANINA, MESTO_GRAGDANINA, DOCUMENT, VOPROS,
    SODERGANIE, REHENIE, PRIM, FAM_INSPEK, DOLG_INSPEK, ZVAN_INSPEK, MESTO_PRIEMA, TYP_NADZOR, TYP_KONSULT, TYP_OBR,
    TYP_OTVET, POVTORNO)
VALUES (123001, GEN_ID(GEN_OB_KONSULT, 1), CURRENT_DATE - 1, TIME '10:30:00', '1', 'Сидоренко Анна Павловна',
    'г. Краснодар, ул. Северная, 310, кв. 12', 'Паспорт', 'Требования к печному отоплению в частном доме',
    'Разъяснены требования к разделкам и отступкам печей', 'Даны разъяснения', NULL, 'Петренко А.В.',
    'Старший инспектор', 'капитан внутренней службы', 'г. Краснодар, ул. Красная, 180', 1, 1, 1, 1, 0);
INSERT INTO OB_KONSULT (ID_RAION, UNI, DAT, TIM, N_KARTA, FIO_GRAGDANINA, MESTO_GRAGDANINA, ORG_NAME, ORG_INN,
    DOCUMENT, VOPROS, SODERGANIE, REHENIE, FAM_INSPEK, DOLG_INSPEK, ZVAN_INSPEK, MESTO_PRIEMA, TYP_NADZOR,
    TYP_KONSULT, TYP_OBR, TYP_OTVET, OTVET_DAT, NUM_ISHOD, POVTORNO)
VALUES (123001, GEN_ID(GEN_OB_KONSULT, 1), CURRENT_DATE - 3, TIME '14:00:00', '2', 'Кравченко Елена Михайловна',
    '350072, г. Краснодар, ул. 40-летия Победы, 92', 'МБОУ СОШ № 47', '2311047125', 'Доверенность № 3',
    'Исполнение предписания', 'Разъяснен порядок продления срока исполнения пунктов предписания',
    'Рекомендовано подать ходатайство', 'Петренко А.В.', 'Старший инспектор', 'капитан внутренней службы',
    'г. Краснодар, ул. Красная, 180', 1, 1, 3, 5, CURRENT_DATE - 1, '№ 1-23/512', 1);
/* Planning: the schools, kindergartens and hospitals among the copied objects
   are organisations of types 7 to 9, the dwelling houses of type 34; every
   second copied object has planned and control inspections this year and in
   the five years after it (a few finished or cancelled, this year's early
   ones overdue), two of them with sub-objects planned on their own, and one
   object has two planned inspections in one year. */
UPDATE OBJCT SET VID_ORGANIZ1 = DECODE(MOD(OBJCT_COD, 3), 0, 7, 1, 8, 9)
 WHERE ID_RAION = 123001 AND OBJCT_COD > 25 AND LEFT(COD_IDENT, 3) IN ('171', '172', '230', '231');
UPDATE OBJCT SET VID_ORGANIZ1 = 34 WHERE ID_RAION = 123001 AND OBJCT_COD > 25 AND LEFT(COD_IDENT, 3) = '272';
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE y0 INTEGER;
  DECLARE k INTEGER;
  DECLARE cod INTEGER;
  DECLARE ident VARCHAR(10);
  DECLARE insp VARCHAR(50);
  DECLARE pod VARCHAR(100);
  DECLARE d DATE;
  DECLARE fin DATE;
  DECLARE otk DATE;
  DECLARE prov INTEGER;
  DECLARE n INTEGER = 0;
BEGIN
  y0 = EXTRACT(YEAR FROM CURRENT_DATE);
  FOR SELECT OBJCT_COD, COD_IDENT, INSPEK FROM OBJCT
       WHERE ID_RAION = 123001 AND OBJCT_COD > 25 AND COALESCE(ARJ, 'N') <> 'Y' AND MOD(OBJCT_COD, 2) = 0
       ORDER BY OBJCT_COD
      INTO :cod, :ident, :insp DO
  BEGIN
    n = n + 1;
    pod = NULL;
    IF (n <= 2) THEN
    BEGIN
      /* two sub-objects each, the first of them planned on its own */
      pod = 'КОРПУС ' || (2 * n - 1);
      INSERT INTO POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET, NAME)
      VALUES (123001, GEN_ID(GEN_POD_OBJ_ID, 1), :ident, :pod, 'Учебный корпус');
      INSERT INTO POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET, NAME)
      VALUES (123001, GEN_ID(GEN_POD_OBJ_ID, 1), :ident, 'КОРПУС ' || (2 * :n), 'Хозяйственный корпус');
    END
    k = 0;
    WHILE (k <= 5) DO
    BEGIN
      IF (MOD(cod + k, 3) <> 1 OR n <= 2) THEN
      BEGIN
        d = DATEADD(MOD(cod * 37 + k * 53, 330) DAY TO CAST((y0 + k) || '-01-01' AS DATE));
        fin = IIF(k = 0 AND d < CURRENT_DATE AND MOD(cod, 4) = 0, d + 2, NULL);
        otk = IIF(MOD(cod + k, 17) = 0, d - 10, NULL);
        prov = GEN_ID(GEN_PROV_OB_ID, 1);
        INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM_GOD, DAT_P, DAT_BEG, DAT_F, DAT_OTKAZ,
            POD_OBJ, KOL_D, NTO, DOCUMENTAR, FAM)
        VALUES (123001, :prov, :ident, IIF(MOD(:cod + :k, 5) = 0, 2, 1),
            IIF(MOD(:cod, 11) = 0, 2, IIF(MOD(:cod, 13) = 0, 3, 1)), :y0 + :k, :d, IIF(:fin IS NULL, NULL, :d), :fin,
            :otk, IIF(:k = 1, :pod, NULL), 20, 'N', IIF(MOD(:cod, 6) = 0, 'Y', 'N'), :insp);
        INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
        VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);
        IF (n = 3 AND k = 1) THEN
        BEGIN
          /* a second planned inspection in the same year */
          prov = GEN_ID(GEN_PROV_OB_ID, 1);
          INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM_GOD, DAT_P, KOL_D, NTO, DOCUMENTAR, FAM)
          VALUES (123001, :prov, :ident, 1, 1, :y0 + 1, :d + 20, 20, 'N', 'N', :insp);
          INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
          VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);
        END
      END
      k = k + 1;
    END
  END
END^
SET TERM ; ^
/* Grounds of the demonstration cases: case 4 was initiated on a prosecutor's
   resolution and case 5 on the inspector's own discovery; on the object of
   case 4 a report of a person was transferred to another body and a media
   report refused. An appeal against the fine of case 2, decided by the
   superior department. */
INSERT INTO OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, FAM, DAT_REG, DAT_P,
    FIO_MES, NUM_DOC, NAME_LISO, PRIM, COD_N)
SELECT A.ID_RAION, GEN_ID(GEN_OB_POVOD_ID, 1), 1, 1, A.UNI, A.UNI_PROVERKA, A.COD_IDENT, 1, A.FAM, A.DAT_V, A.DAT_V,
       'Прокуратура Центрального района', '7-12-' || A.NOM, A.FIO_NAK,
       'Постановление о возбуждении дела об административном правонарушении', A.COD_N
  FROM OB_ADMPR A WHERE A.ID_RAION = 123001 AND A.NOM = 4 AND A.TYP_NADZOR = 1;
INSERT INTO OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, FAM, DAT_REG, DAT_P,
    FIO_MES, NUM_DOC, NAME_LISO, PRIM, RESUL, COD_N)
SELECT A.ID_RAION, GEN_ID(GEN_OB_POVOD_ID, 1), 4, 2, NULL, A.UNI_PROVERKA, A.COD_IDENT, 1, A.FAM, A.DAT_V - 3,
       A.DAT_V - 3, 'Сидоренко Анна Павловна', 'вх. 1184', A.FIO_NAK,
       'Сообщение о захламлении эвакуационного выхода', 'Материалы переданы мировому судье', 5
  FROM OB_ADMPR A WHERE A.ID_RAION = 123001 AND A.NOM = 4 AND A.TYP_NADZOR = 1;
INSERT INTO OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, FAM, DAT_REG, DAT_P,
    FIO_MES, NUM_DOC, NAME_LISO, PRIM, RESUL, COD_N)
SELECT A.ID_RAION, GEN_ID(GEN_OB_POVOD_ID, 1), 6, 3, NULL, A.UNI_PROVERKA, A.COD_IDENT, 1, A.FAM, A.DAT_V - 1,
       A.DAT_V - 1, 'Газета "Вечерний город"', 'вх. 1201', A.FIO_NAK, 'Статья о задымлении в подвале здания',
       'Сведения не подтвердились', 6
  FROM OB_ADMPR A WHERE A.ID_RAION = 123001 AND A.NOM = 4 AND A.TYP_NADZOR = 1;
INSERT INTO OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, FAM, DAT_REG, DAT_P,
    FIO_MES, NAME_LISO, PRIM, COD_N)
SELECT A.ID_RAION, GEN_ID(GEN_OB_POVOD_ID, 1), 7, 1, A.UNI, A.UNI_PROVERKA, A.COD_IDENT, 1, A.FAM, A.DAT_V, A.DAT_V,
       A.FAM, A.FIO_NAK, 'Нарушения выявлены при плановой проверке', A.COD_N
  FROM OB_ADMPR A WHERE A.ID_RAION = 123001 AND A.NOM = 5 AND A.TYP_NADZOR = 1;
INSERT INTO OB_ADMGALOB (ID_RAION, UNI, COD, DAT, VID_GALOB, WHO_GAL, MEMO1, DAT_RASSM, WHERE_GAL, COD_N)
SELECT A.ID_RAION, GEN_ID(GEN_OB_ADMGALOB, 1), A.UNI, A.DAT_POST + 5, 1, 1,
       'Не согласен с размером назначенного штрафа', A.DAT_POST + 15, 2, 35
  FROM OB_ADMPR A WHERE A.ID_RAION = 123001 AND A.NOM = 2 AND A.TYP_NADZOR = 1;

/* The journal of administrative practice shows every colour of its legend
   among these cases, dated back from the day the data is made: a fine
   overdue (red), a fine deferred to a day within ten days (light), a fine in
   its term (black), a protocol not considered for more than 15 days (blue),
   a court case not handed over for more than a month (green), one at court
   for more than three months (maroon) and a fine paid by receipt (grey). */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
  DECLARE k INTEGER;
  DECLARE n INTEGER;
  DECLARE y INTEGER;
  DECLARE dv DATE;
  DECLARE fine INTEGER;
  DECLARE ident VARCHAR(10);
BEGIN
  WHILE (i <= 7) DO
  BEGIN
    dv = CURRENT_DATE - DECODE(i, 1, 120, 2, 60, 3, 30, 4, 40, 5, 70, 6, 140, 100);
    y = EXTRACT(YEAR FROM dv);
    fine = DECODE(i, 1, 150000, 2, 6000, 3, 1500, 7, 10000, NULL);
    SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND NOM_GOD = :y AND TYP_NADZOR = 1
      INTO :n;
    ident = NULL;
    SELECT FIRST 1 SKIP (:i + 6) COD_IDENT FROM OBJCT
     WHERE ID_RAION = 123001 AND COD_IDENT IS NOT NULL AND COALESCE(ARJ, 'N') <> 'Y' ORDER BY OBJCT_COD
      INTO :ident;
    k = GEN_ID(GEN_OB_ADMPR_ID, 1);
    INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK,
        NAK_NAME, NAK_OTCH, DOLG, FAM, OP_DAT_V1, DAT_PRTCL, TIP_AD_PR)
    VALUES (123001, :k, :ident, :dv, :n, :y, 1, DECODE(:i, 5, 10, 6, 11, 9), DECODE(:i, 5, 3, 6, 3, 1),
        DECODE(:i, 1, 'Юридическое лицо', 6, 'Юридическое лицо', 3, 'Гражданское лицо', 'Должностное лицо'),
        DECODE(:i, 1, 'ООО "Кубань-Строй"', 2, 'Лысенко', 3, 'Ткаченко', 4, 'Савченко', 5, 'Бондарь',
               6, 'ООО "Меридиан"', 'Руденко'),
        DECODE(:i, 2, 'Петр', 3, 'Анна', 4, 'Олег', 5, 'Виктор', 7, 'Виктор', NULL),
        DECODE(:i, 2, 'Петрович', 3, 'Сергеевна', 4, 'Иванович', 5, 'Андреевич', 7, 'Степанович', NULL),
        DECODE(:i, 2, 'Завхоз', 4, 'Директор', 5, 'Главный инженер', 7, 'Главный инженер', NULL),
        DECODE(MOD(:i, 3), 0, 'Ковалев С.Н.', 1, 'Петренко А.В.', 'Шевченко О.И.'), :dv, :dv + 2,
        IIF(:fine IS NULL, 'Не рассмотренно', 'Штраф'));
    INSERT INTO OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR, NARUH, POST_TIP)
    VALUES (123001, GEN_ID(GEN_OB_ADMDELO, 1), :k, :y, 1, '(-1)', IIF(:fine IS NULL, NULL, 1));
    IF (fine IS NOT NULL) THEN
      UPDATE OB_ADMPR SET SUMMA = :fine, DAT_POST = :dv + 10, DAT_VR_POST = :dv + 10, DAT_REG = :dv + 10,
          NOM1 = :n, NUM_POST = CAST(:n AS VARCHAR(20)), NUM_UNI = UNI, KEM_W_PR = FAM, OP_DAT_V3 = :dv + 5
       WHERE ID_RAION = 123001 AND UNI = :k;
    /* the deferral, the court's cases and the payment */
    IF (i = 2) THEN
      UPDATE OB_ADMPR SET OP_DAT_V6 = CURRENT_DATE + 5 WHERE ID_RAION = 123001 AND UNI = :k;
    IF (i = 6) THEN
      UPDATE OB_ADMPR SET OP_DAT_V4 = :dv + 20 WHERE ID_RAION = 123001 AND UNI = :k;
    IF (i = 7) THEN
      UPDATE OB_ADMPR SET DAT_ISP = :dv + 20, N_PLAT = '4711', SUM_PL_1 = :fine, WHO_ISP = 'квитанция'
       WHERE ID_RAION = 123001 AND UNI = :k;
    IF (i = 1) THEN
    BEGIN
      /* the fined company's violations, two of them under a temporary ban of its activity */
      INSERT INTO ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, COD_MEROPR, NAME, NAIMEN, DOC_COD, FULL_NAME_DOC, MESTO_NAR,
          COD_IDENT)
      SELECT 123001, GEN_ID(GEN_ADMP_NAR_ID, 1), :k, DECODE(v.UNI, 101, 1, 109, 2, 3), v.COD_MEROPR, m.NAME,
             v.NAIMEN, v.DOC_COD, v.FULL_NAME_DOC,
             DECODE(v.UNI, 101, 'венткамера', 109, 'помещение пожарного поста', 'торговый зал 1-го этажа'), :ident
        FROM AGS_VID_NAR v LEFT JOIN AGS_VID_MEROPR m ON m.COD = v.COD_MEROPR
       WHERE v.ID_RAION = 0 AND v.UNI IN (101, 109, 125)
       ORDER BY v.UNI;
      UPDATE OB_ADMDELO D SET D.NARUH = '(-1,' ||
            (SELECT MIN(N.UNI) FROM ADMP_NAR N WHERE N.ID_RAION = 123001 AND N.COD = :k) || ',' ||
            (SELECT MIN(N.UNI) + 1 FROM ADMP_NAR N WHERE N.ID_RAION = 123001 AND N.COD = :k) || ')',
          D.NOM_ZAPRET = 1, D.D_PR_D = DATEADD(10 HOUR TO CAST(:dv + 1 AS TIMESTAMP)),
          D.PONAT_FAM = 'Гончаренко', D.PONAT_NAME = 'Ирина', D.PONAT_OT = 'Сергеевна',
          D.PONAT_ADR = 'г. Краснодар, ул. Северная, 310', D.PONAT_FAM1 = 'Лысенко', D.PONAT_NAME1 = 'Петр',
          D.PONAT_OT1 = 'Иванович', D.PONAT_ADR1 = 'г. Краснодар, ул. Мира, 12',
          D.PREDST_FAM = 'Кравец', D.PREDST_NAME = 'Андрей', D.PREDST_OT = 'Юрьевич', D.DOLG_PREDST = 'Директор',
          D.INN = '2310000011', D.KPP = '230201001', D.OGRN = '1022300000001', D.TEL = '(861) 255-10-11',
          D.ORGAN_REG = 'ИФНС России № 2 по г. Краснодару', D.NOM_REG_SVED = '23 № 001000001',
          D.NAIM_BANK = 'Краснодарское отделение ПАО Сбербанк', D.REKV_BANK = 'р/с 40702810300000000011',
          D.OBYASN = 'С нарушениями согласен, будут устранены в течение месяца',
          D.OP_AGS_VEDOM = 'ОНДиПР по г. Краснодару', D.MEST_RASSM_ADR = '350063, г. Краснодар, ул. Рашпилевская, д. 56',
          D.MEST_R_DAT = :dv + 5, D.OP_AGS_FIO_VED = 'Заместитель начальника отдела Ковалев С.Н.'
       WHERE D.ID_RAION = 123001 AND D.COD = :k;
      UPDATE OB_ADMPR SET ZAP_DAT_V = :dv + 1, ZAP_DAT_VR = :dv + 1,
          MEST_J = '350000, г. Краснодар, ул. Северная, д. 11' WHERE ID_RAION = 123001 AND UNI = :k;
    END
    i = i + 1;
  END
END^
SET TERM ; ^
MERGE INTO SERIAL_NOM S
USING (SELECT TYP_NADZOR, NOM_GOD, MAX(NOM) AS NOM FROM OB_ADMPR WHERE ID_RAION = 123001
        GROUP BY TYP_NADZOR, NOM_GOD) A
   ON S.TABLE_NAME = 'OB_ADMPR' AND S.ID_RAION = 0 AND S.TYP_NADZOR = A.TYP_NADZOR AND S.NOM_GOD = A.NOM_GOD
 WHEN MATCHED THEN UPDATE SET S.NOM = A.NOM
 WHEN NOT MATCHED THEN INSERT (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
      VALUES ('OB_ADMPR', A.TYP_NADZOR, 0, A.NOM_GOD, A.NOM);
MERGE INTO SERIAL_NOM S
USING (SELECT TYP_NADZOR, NOM_GOD, MAX(NOM_ZAPRET) AS NOM FROM OB_ADMDELO
        WHERE ID_RAION = 123001 AND NOM_ZAPRET IS NOT NULL GROUP BY TYP_NADZOR, NOM_GOD) A
   ON S.TABLE_NAME = 'OB_ADMDELO' AND S.ID_RAION = 0 AND S.TYP_NADZOR = A.TYP_NADZOR AND S.NOM_GOD = A.NOM_GOD
 WHEN MATCHED THEN UPDATE SET S.NOM = A.NOM
 WHEN NOT MATCHED THEN INSERT (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
      VALUES ('OB_ADMDELO', A.TYP_NADZOR, 0, A.NOM_GOD, A.NOM);
/* The last days of the department's work, so that every journal of the
   journal viewer opens on rows of its first week whatever the day the
   demonstration data is made: a planned inspection finished the day before
   yesterday with its act, prescription and violations; an inspection of
   three months ago whose prescription falls due this week, one item carried
   out and one not; a representation and an information letter sent; a risk
   assessment and a declaration registered. The document numbers the
   department draws next continue after these. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE year_now INTEGER;
  DECLARE j INTEGER;
  DECLARE k INTEGER;
  DECLARE ident VARCHAR(10);
  DECLARE inspector VARCHAR(50);
  DECLARE dat_f DATE;
  DECLARE prov INTEGER;
  DECLARE nom INTEGER;
  DECLARE act INTEGER;
  DECLARE predp INTEGER;
  DECLARE vidnar INTEGER;
BEGIN
  year_now = EXTRACT(YEAR FROM CURRENT_DATE);
  j = 1;
  WHILE (j <= 2) DO
  BEGIN
    dat_f = CURRENT_DATE - IIF(j = 1, 2, 95);
    inspector = IIF(j = 1, 'Петренко А.В.', 'Шевченко О.И.');
    SELECT COD_IDENT FROM OBJCT WHERE ID_RAION = 123001 AND OBJCT_COD = IIF(:j = 1, 2, 6) INTO :ident;
    SELECT COALESCE(MAX(NOM), 0) + 1 FROM PROV_OB
     WHERE ID_RAION = 123001 AND TYP_NADZOR = 1 AND NOM_GOD = :year_now INTO :nom;
    prov = GEN_ID(GEN_PROV_OB_ID, 1);
    INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P,
        DAT_VINES, FAM_VINES, DAT_BEG, KOL_D, KOL_HOURS, DAT_F, FAM)
    VALUES (123001, :prov, :ident, :ident, 1, 1, :nom, :year_now, :dat_f - 2, :dat_f - 5, 'Ковалев С.Н.',
        :dat_f - 2, 3, 24, :dat_f, :inspector);
    INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
    VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);
    act = GEN_ID(GEN_OB_ACT_ID, 1);
    INSERT INTO OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, BLANC_NOM, DAT,
        DAT_VIP, KOL_M, FAM)
    VALUES (123001, :act, :prov, :ident, 1, 1,
        (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ACT WHERE ID_RAION = 123001 AND TYP_NADZOR = 1
            AND NOM_GOD = :year_now),
        :year_now, :nom, :dat_f, :dat_f, 2, :inspector);
    predp = GEN_ID(GEN_OB_PREDP_ID, 1);
    INSERT INTO OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, COD_IDENT_OBJCT, TIP_O, TYP_NADZOR, NOM, NOM_GOD,
        BLANC_NOM, DAT, DAT_VIEP, VID, KOL_M, FAM, INSPEK)
    VALUES (123001, :predp, :prov, :ident, :ident, 1, 1,
        (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PREDP WHERE ID_RAION = 123001 AND TYP_NADZOR = 1
            AND NOM_GOD = :year_now),
        :year_now, :nom || '/1/1', :dat_f, :dat_f + 92, 22, 2, :inspector, :inspector);
    k = 1;
    WHILE (k <= 2) DO
    BEGIN
      SELECT FIRST 1 SKIP (:j * 2 + :k) UNI FROM AGS_VID_NAR
       WHERE ID_RAION = 0 AND TYP_NADZOR = 1 ORDER BY UNI INTO :vidnar;
      INSERT INTO ACT_NAR (ID_RAION, COD, ACT, NUM_PP, COD_MEROPR, NAME, NAIMEN, DOC_COD, FULL_NAME_DOC, COD_IDENT)
      SELECT 123001, GEN_ID(GEN_ACT_NAR, 1), :act, :k, v.COD_MEROPR, m.NAME1, v.NAIMEN, v.DOC_COD,
             v.FULL_NAME_DOC, :ident
        FROM AGS_VID_NAR v LEFT JOIN AGS_VID_MEROPR m ON m.COD = v.COD_MEROPR
       WHERE v.ID_RAION = 0 AND v.UNI = :vidnar;
      INSERT INTO AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, COD_MEROPR, NAME, NAIMEN, DOC_COD, FULL_NAME_DOC,
          COD_IDENT, SROK_VIP, DATE_VIP)
      SELECT 123001, GEN_ID(GEN_PREDP, 1), :predp, :k, v.COD_MEROPR, m.NAME1, v.NAIMEN, v.DOC_COD,
             v.FULL_NAME_DOC, :ident, :dat_f + 92, IIF(:j = 2 AND :k = 1, CURRENT_DATE - 8, NULL)
        FROM AGS_VID_NAR v LEFT JOIN AGS_VID_MEROPR m ON m.COD = v.COD_MEROPR
       WHERE v.ID_RAION = 0 AND v.UNI = :vidnar;
      k = k + 1;
    END
    j = j + 1;
  END

  INSERT INTO OB_PRED (ID_RAION, UNI, COD_P, N_ISX, DAT_S, TEXT, NOM, GOD, UNI_PROVERKA, COD_IDENT, FAM, TYP_NADZOR)
  VALUES (123001, GEN_ID(GEN_OB_PRED_ID, 1), 1, '23-1-1-171', CURRENT_DATE - 3,
      'Об устранении причин и условий, способствовавших совершению административного правонарушения',
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PRED WHERE ID_RAION = 123001 AND COD_P = 1), :year_now, :prov,
      :ident, 'Шевченко О.И.', 1);
  INSERT INTO OB_PRED (ID_RAION, UNI, COD_P, N_ISX, DAT_S, TEXT, NOM, GOD, COD_IDENT, FAM, TYP_NADZOR)
  SELECT 123001, GEN_ID(GEN_OB_PRED_ID, 1), 31, '23-1-1-178', CURRENT_DATE - 1,
         'О нарушениях требований пожарной безопасности на объектах социальной сферы',
         (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PRED WHERE ID_RAION = 123001 AND COD_P > 29), :year_now,
         COD_IDENT, 'Ковалев С.Н.', 1
    FROM OBJCT WHERE ID_RAION = 123001 AND OBJCT_COD = 1;

  INSERT INTO OB_NOR (ID_RAION, UNI, OBJCT_COD, NOM, REGIST_NOM, REG_ZEMK, SROK_DEISTV, RESULT, INN, FIO_LIC, METHOD,
      FAM)
  VALUES (123001, GEN_ID(GEN_OB_NOR, 1), 5, (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_NOR WHERE ID_RAION = 123001),
      '2-23-0219-' || :year_now, CURRENT_DATE - 5, DATEADD(3 YEAR TO CURRENT_DATE - 5), 1, '2310118845',
      'Гончаренко П.С.', 1, 'Петренко А.В.');
  INSERT INTO OB_DECLAR (ID_RAION, UNI, OBJCT_COD, NOM, DAT_NOM, FIO_CREATE, SOST, FAM)
  VALUES (123001, GEN_ID(GEN_OB_DECLAR, 1), 6, '03401000-ТР-00597', CAST(CURRENT_DATE - 4 AS TIMESTAMP) + 0.45,
      'Главный инженер Руденко В.С.', 1, 'Шевченко О.И.');

  /* The acts and prescriptions of the year carry their blank numbers, as the windows give them. */
  UPDATE OB_ACT A SET A.BLANC_NOM = (SELECT P.NOM FROM PROV_OB P WHERE P.ID_RAION = A.ID_RAION
      AND P.UNI = A.UNI_PROVERKA)
   WHERE A.ID_RAION = 123001 AND A.BLANC_NOM IS NULL;
  UPDATE OB_PREDP A SET A.BLANC_NOM = (SELECT P.NOM || '/1/1' FROM PROV_OB P WHERE P.ID_RAION = A.ID_RAION
      AND P.UNI = A.UNI_PROVERKA)
   WHERE A.ID_RAION = 123001 AND A.BLANC_NOM IS NULL AND A.TYP_NADZOR = 1;

  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM PROV_OB P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'PROV_OB' AND S.ID_RAION = 0 AND S.TYP_NADZOR = 1 AND S.NOM_GOD = :year_now;
  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM OB_ACT P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'OB_ACT' AND S.ID_RAION = 0 AND S.TYP_NADZOR = 1 AND S.NOM_GOD = :year_now;
  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM OB_PREDP P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'OB_PREDP' AND S.ID_RAION = 0 AND S.TYP_NADZOR = 1 AND S.NOM_GOD = :year_now;
END^
SET TERM ; ^

/* The inspectors' ledger and the prosecutor's report: an inspector dismissed
   who still owns documents, an unplanned inspection of this month with two
   acts and its prescription, protocol (a fine decided) and representation, a
   warning under article 20.4 ч.1, and fires whose inquiries ended with
   each result. */
INSERT INTO FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, ZVAN, STATUS, TEL, SUPER, PODPIS, UVOLEN, PRIM, TMP)
VALUES (123001, '5555', 'Литвиненко', 'Роман', 'Степанович', 'Инспектор', 'капитан внутренней службы', NULL, NULL,
    'N', 'N', 'Y', 'Уволен', 'Литвиненко Р.С.');

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE year_now INTEGER;
  DECLARE ident VARCHAR(10);
  DECLARE prov INTEGER;
  DECLARE predp INTEGER;
  DECLARE k INTEGER;
BEGIN
  year_now = EXTRACT(YEAR FROM CURRENT_DATE);
  SELECT FIRST 1 COD_IDENT FROM OBJCT
   WHERE ID_RAION = 123001 AND COD_IDENT IS NOT NULL AND COD_IDENT NOT STARTING WITH '271'
     AND COD_IDENT NOT STARTING WITH '274' ORDER BY OBJCT_COD INTO :ident;
  prov = GEN_ID(GEN_PROV_OB_ID, 1);
  predp = GEN_ID(GEN_OB_PREDP_ID, 1);
  INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_BEG,
      DOCUMENTAR, KOL_D, KOL_HOURS, DAT_F, UNI_PREDP, FAM, PRIM)
  VALUES (123001, :prov, :ident, :ident, 3, 1,
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM PROV_OB WHERE ID_RAION = 123001 AND TYP_NADZOR = 1
          AND NOM_GOD = :year_now), :year_now, CURRENT_DATE - 9, 'N', 2, 16, CURRENT_DATE - 8, NULL,
      'Шевченко О.И.', 'Проверка по двум корпусам: акт на каждый');
  INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
  VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);
  k = 1;
  WHILE (k <= 2) DO
  BEGIN
    INSERT INTO OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, DAT, DAT_VIP,
        KOL_M, FAM, POD_OBJ)
    VALUES (123001, GEN_ID(GEN_OB_ACT_ID, 1), :prov, :ident, 3, 1,
        (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ACT WHERE ID_RAION = 123001 AND TYP_NADZOR = 1
            AND NOM_GOD = :year_now), :year_now, CURRENT_DATE - 8, CURRENT_DATE - 8, 2 * :k, 'Шевченко О.И.',
        'Корпус ' || :k);
    k = k + 1;
  END
  INSERT INTO OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, BLANC_NOM, DAT,
      DAT_VIEP, VID, KOL_M, DAT_K_P, KOL_NV, FAM, INSPEK)
  VALUES (123001, :predp, :prov, :ident, 3, 1,
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PREDP WHERE ID_RAION = 123001 AND TYP_NADZOR = 1
          AND NOM_GOD = :year_now), :year_now, NULL, CURRENT_DATE - 8, CURRENT_DATE + 60, 22, 6,
      CURRENT_DATE - 1, 2, 'Шевченко О.И.', 'Шевченко О.И.');
  UPDATE OB_PREDP A SET A.BLANC_NOM = (SELECT P.NOM || '/1/1' FROM PROV_OB P WHERE P.ID_RAION = A.ID_RAION
      AND P.UNI = A.UNI_PROVERKA)
   WHERE A.ID_RAION = 123001 AND A.UNI = :predp;
  INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N,
      LISO, FIO_NAK, NAK_NAME, NAK_OTCH, FAM, DAT_PRTCL, TIP_AD_PR, SUMMA, DAT_POST)
  VALUES (123001, GEN_ID(GEN_OB_ADMPR_ID, 1), :ident, :prov, CURRENT_DATE - 7,
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND NOM_GOD = :year_now), :year_now,
      1, 9, 1, 'Должностное лицо', 'Савченко', 'Тарас', 'Григорьевич', 'Шевченко О.И.', CURRENT_DATE - 7, 'Штраф',
      7000, CURRENT_DATE - 3);
  INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK,
      NAK_NAME, NAK_OTCH, FAM, DAT_PRTCL, TIP_AD_PR, DAT_POST)
  VALUES (123001, GEN_ID(GEN_OB_ADMPR_ID, 1), :ident, CURRENT_DATE - 6,
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND NOM_GOD = :year_now), :year_now,
      1, 9, 1, 'Должностное лицо', 'Литвин', 'Олег', 'Петрович', 'Петренко А.В.', CURRENT_DATE - 6,
      'Предупреждение', CURRENT_DATE - 2);
  INSERT INTO OB_PRED (ID_RAION, UNI, COD_P, N_ISX, DAT_S, TEXT, NOM, GOD, UNI_PROVERKA, COD_IDENT, FAM, TYP_NADZOR)
  VALUES (123001, GEN_ID(GEN_OB_PRED_ID, 1), 1, '23-1-1-190', CURRENT_DATE - 2,
      'Об устранении причин и условий, способствовавших совершению административного правонарушения',
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PRED WHERE ID_RAION = 123001 AND COD_P = 1), :year_now, :prov,
      :ident, 'Шевченко О.И.', 1);

  /* The dismissed inspector's inspection and case. */
  INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_BEG,
      DOCUMENTAR, KOL_D, DAT_F, FAM)
  VALUES (123001, GEN_ID(GEN_PROV_OB_ID, 1), :ident, :ident, 2, 1,
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM PROV_OB WHERE ID_RAION = 123001 AND TYP_NADZOR = 1
          AND NOM_GOD = :year_now), :year_now, CURRENT_DATE - 30, 'N', 1, CURRENT_DATE - 30, 'Литвиненко Р.С.');
  INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK,
      FAM, DAT_PRTCL)
  VALUES (123001, GEN_ID(GEN_OB_ADMPR_ID, 1), :ident, CURRENT_DATE - 29,
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND NOM_GOD = :year_now), :year_now,
      1, 9, 2, 'Юридическое лицо', 'ООО "Кубань-Логистик"', 'Литвиненко Р.С.', CURRENT_DATE - 29);

  /* Fires with each result of the inquiry. */
  k = 1;
  WHILE (k <= 4) DO
  BEGIN
    INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_MESTO, ID_PRICH,
        ID_REZ, FAM)
    VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), :ident, CURRENT_DATE - 20 - :k, CURRENT_DATE - 10 - :k,
        5000 * :k, 0, 0, 31, 11, :k, IIF(:k <= 2, 'Петренко А.В.', 'Шевченко О.И.'));
    k = k + 1;
  END

  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM PROV_OB P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'PROV_OB' AND S.ID_RAION = 0 AND S.TYP_NADZOR = 1 AND S.NOM_GOD = :year_now;
  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM OB_ACT P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'OB_ACT' AND S.ID_RAION = 0 AND S.TYP_NADZOR = 1 AND S.NOM_GOD = :year_now;
  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM OB_PREDP P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'OB_PREDP' AND S.ID_RAION = 0 AND S.TYP_NADZOR = 1 AND S.NOM_GOD = :year_now;
END^
SET TERM ; ^

/*
  The journal of protected objects: ten years of inspections around the
  current one (four years back, five ahead; the current year has its own
  above). The planned inspection of the school's main building covers its
  primary building as well, so that one order shows at two objects; the
  hospital has control inspections every other year. Two objects stand under
  civil-defence and emergency supervision only, with a case number of their
  own each and inspections of their supervisions; their address lies in the
  department's first street.
*/
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE year_now INTEGER;
  DECLARE k INTEGER = -4;
  DECLARE y INTEGER;
  DECLARE prov INTEGER;
  DECLARE day0 DATE;
  DECLARE street INTEGER;
BEGIN
  year_now = EXTRACT(YEAR FROM CURRENT_DATE);
  street = (SELECT MIN(ADR_COD) FROM NADR WHERE ADMRN_COD = 123001);
  INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS,
      ADR_COD, DOM, KORP, ADMRN_COD, KATEG_GO, CLASS_CHS, VID_ORGANIZ1)
  VALUES (123001, GEN_ID(GEN_OBJCT_ID, 1), '2819901', '901', 'Администрация Центрального внутригородского округа',
      'Ковалев С.Н.', 'N', 'Y', 'Y', :street, '15', '1', 123001, 2, 3, 9);
  INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS,
      ADR_COD, DOM, ADMRN_COD, KATEG_GO, CLASS_CHS, VID_ORGANIZ1)
  VALUES (123001, GEN_ID(GEN_OBJCT_ID, 1), '1039902', '902', 'Котельная № 4 АО "Теплоэнерго"', 'Ковалев С.Н.', 'N',
      'Y', 'Y', :street, '7', 123001, 1, 2, 1);
  INSERT INTO POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET, KOL_DOM, NAME)
  VALUES (123001, GEN_ID(GEN_POD_OBJ_ID, 1), '1039902', 'Склад топлива', NULL, 'Склад топлива котельной');

  WHILE (k <= 5) DO
  BEGIN
    IF (k <> 0) THEN
    BEGIN
      y = year_now + k;
      day0 = CAST(y || '-03-15' AS DATE);
      /* planned: the school's order covers both of its buildings */
      prov = GEN_ID(GEN_PROV_OB_ID, 1);
      INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P, DAT_BEG,
          DAT_F, FAM)
      VALUES (123001, :prov, '1721001', '1721001', 1, 1, 900 + :k, :y, :day0, IIF(:k < 0, :day0, NULL),
          IIF(:k < 0, :day0 + 3, NULL), 'Петренко А.В.');
      INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
      VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, '1721001');
      INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
      VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, '1721002');
      IF (MOD(k + 4, 2) = 0 AND k < 0) THEN
      BEGIN
        prov = GEN_ID(GEN_PROV_OB_ID, 1);
        INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_BEG,
            DAT_F, POD_OBJ, FAM)
        VALUES (123001, :prov, '2301004', '2301004', 2, 1, 920 + :k, :y, :day0 + 120, :day0 + 121,
            'Главный корпус', 'Петренко А.В.');
        INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
        VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, '2301004');
      END
      /* civil defence every year, emergencies every other year */
      INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P, DAT_BEG,
          DAT_F, FAM)
      VALUES (123001, GEN_ID(GEN_PROV_OB_ID, 1), '2819901', '2819901', 1, 2, 940 + :k, :y, :day0 + 30,
          IIF(:k < 0, :day0 + 30, NULL), IIF(:k < 0, :day0 + 32, NULL), 'Ковалев С.Н.');
      IF (MOD(k + 4, 2) = 1) THEN
        INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P, DAT_BEG,
            DAT_F, FAM)
        VALUES (123001, GEN_ID(GEN_PROV_OB_ID, 1), '1039902', '1039902', 1, 3, 960 + :k, :y, :day0 + 60,
            IIF(:k < 0, :day0 + 60, NULL), IIF(:k < 0, :day0 + 61, NULL), 'Ковалев С.Н.');
    END
    k = k + 1;
  END
END^
SET TERM ; ^

/* The supervision summaries: six objects (two small businesses, federal,
   regional and municipal property, a private house) with inspections of
   every counted kind in fire supervision and in civil defence and
   emergencies, finished in the last complete Thursday-to-Wednesday week;
   inspections planned for the week after it; two earlier prescriptions
   checked by control inspections of that week and two issued in it; cases
   of each kind the summary by departments counts, one with a temporary
   prohibition of activity; a representation. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE wed DATE;
  DECLARE ws DATE;
  DECLARE y INTEGER;
  DECLARE cod INTEGER;
  DECLARE i INTEGER;
  DECLARE obj INTEGER;
  DECLARE ident VARCHAR(10);
  DECLARE prov INTEGER;
  DECLARE predp INTEGER;
  DECLARE adm INTEGER;
  DECLARE nom INTEGER;
  DECLARE nom1 INTEGER;
  DECLARE first_case INTEGER;
  DECLARE kind INTEGER;
  DECLARE typ INTEGER;
BEGIN
  /* Wednesday ends the week; it is today on a Wednesday. */
  wed = CURRENT_DATE - MOD(EXTRACT(WEEKDAY FROM CURRENT_DATE) + 4, 7);
  ws = wed - 6;
  y = EXTRACT(YEAR FROM CURRENT_DATE);
  SELECT MAX(OBJCT_COD) FROM OBJCT WHERE ID_RAION = 123001 INTO :cod;

  i = 1;
  WHILE (i <= 6) DO
  BEGIN
    INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS,
        VID_OB, SOBSTV)
    VALUES (123001, :cod + :i, DECODE(:i, 6, '274', '401') || (9900 + :i),
        DECODE(:i, 1, 'Магазин "Колос" ИП Гончаренко С.В.', 2, 'Кафе "Уют" ООО "Южный вкус"',
               3, 'Здание отдела Федерального казначейства', 4, 'Краевой центр социального обслуживания',
               5, 'Дом культуры поселка Знаменский', 'Жилой дом Сидоренко А.П.'),
        'Петренко А.В.', 'Y', 'Y', 'Y', DECODE(:i, 1, 2, 2, 2, 3), DECODE(:i, 3, 12, 4, 13, 5, 14, 16));
    i = i + 1;
  END

  /* Finished in the week: (object, kind, supervision) of every counted cell. */
  i = 1;
  WHILE (i <= 18) DO
  BEGIN
    obj = DECODE(i, 1, 1, 2, 2, 3, 1, 4, 3, 5, 4, 6, 5, 7, 1, 8, 2, 9, 1, 10, 3, 11, 4, 12, 5, 13, 6, 14, 6,
                 15, 2, 16, 3, 17, 1, 3);
    kind = DECODE(i, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 3, 8, 33, 9, 4, 10, 34, 11, 24, 12, 35, 13, 3,
                  14, 4, 15, 2, 16, 2, 17, 8, 5);
    typ = DECODE(i, 3, 2, 6, 3, 9, 2, 11, 3, 12, 2, 1);
    SELECT COD_IDENT FROM OBJCT WHERE ID_RAION = 123001 AND OBJCT_COD = :cod + :obj INTO :ident;
    SELECT COALESCE(MAX(NOM), 0) + 1 FROM PROV_OB WHERE ID_RAION = 123001 AND TYP_NADZOR = :typ AND NOM_GOD = :y
      INTO :nom;
    prov = GEN_ID(GEN_PROV_OB_ID, 1);
    INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P, DAT_BEG,
        KOL_D, KOL_HOURS, DAT_F, FAM, PRIM)
    VALUES (123001, :prov, :ident, :ident, :kind, :typ, :nom, :y, IIF(:kind = 1, :ws + MOD(:i, 7), NULL),
        :ws + MOD(:i, 7), 1, 8, :ws + MOD(:i, 7), DECODE(MOD(:i, 3), 0, 'Ковалев С.Н.', 1, 'Петренко А.В.',
        'Шевченко О.И.'), IIF(:kind = 8, 'Проверка по факту пожара', NULL));
    INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
    VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);
    /* The control inspections check a prescription of an inspection two months ago. */
    IF (kind = 2) THEN
    BEGIN
      adm = GEN_ID(GEN_PROV_OB_ID, 1);
      INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM_GOD, DAT_P, DAT_BEG,
          KOL_D, KOL_HOURS, DAT_F, FAM)
      VALUES (123001, :adm, :ident, :ident, 1, 1, EXTRACT(YEAR FROM :ws - 60), :ws - 61, :ws - 61, 1, 8, :ws - 60,
          'Петренко А.В.');
      INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
      VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :adm, :ident);
      predp = GEN_ID(GEN_OB_PREDP_ID, 1);
      SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PREDP WHERE ID_RAION = 123001 AND TYP_NADZOR = 1 AND NOM_GOD = :y
        INTO :nom;
      INSERT INTO OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, DAT, DAT_VIEP,
          VID, KOL_M, KOL_NV, DAT_K_P, FAM, INSPEK, BLANC_NOM)
      VALUES (123001, :predp, :adm, :ident, 1, 1, :nom, EXTRACT(YEAR FROM :ws - 60), :ws - 60, :ws - 1, 22,
          DECODE(:obj, 2, 4, 5), DECODE(:obj, 2, 0, 2), :ws + MOD(:i, 7), 'Петренко А.В.', 'Петренко А.В.',
          :nom || '/1/1');
      UPDATE PROV_OB SET UNI_PREDP = :predp WHERE ID_RAION = 123001 AND UNI = :prov;
    END
    i = i + 1;
  END

  /* Planned for the week after: two planned inspections and a control one. */
  i = 1;
  WHILE (i <= 3) DO
  BEGIN
    SELECT COD_IDENT FROM OBJCT WHERE ID_RAION = 123001 AND OBJCT_COD = :cod + :i + 2 INTO :ident;
    prov = GEN_ID(GEN_PROV_OB_ID, 1);
    INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM_GOD, DAT_P, FAM)
    VALUES (123001, :prov, :ident, :ident, IIF(:i = 3, 2, 1), 1, EXTRACT(YEAR FROM :wed + 1 + 2 * :i),
        :wed + 1 + 2 * :i, 'Петренко А.В.');
    INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
    VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);
    i = i + 1;
  END

  /* Prescriptions issued in the week: a shop and the private house. */
  i = 1;
  WHILE (i <= 2) DO
  BEGIN
    SELECT COD_IDENT FROM OBJCT WHERE ID_RAION = 123001 AND OBJCT_COD = :cod + DECODE(:i, 1, 2, 6) INTO :ident;
    SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PREDP WHERE ID_RAION = 123001 AND TYP_NADZOR = 1 AND NOM_GOD = :y
      INTO :nom;
    SELECT FIRST 1 UNI FROM PROV_OB WHERE ID_RAION = 123001 AND COD_IDENT = :ident AND DAT_F BETWEEN :ws AND :wed
     ORDER BY UNI INTO :prov;
    INSERT INTO OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, DAT, DAT_VIEP, VID,
        KOL_M, FAM, INSPEK, BLANC_NOM)
    VALUES (123001, GEN_ID(GEN_OB_PREDP_ID, 1), :prov, :ident, 1, 1, :nom, :y, :ws + 2 * :i, :ws + 90, 22, 1 + 2 * :i,
        'Петренко А.В.', 'Петренко А.В.', :nom || '/1/1');
    i = i + 1;
  END

  /* Cases dated in the week: (kind, person, article, resolution). */
  SELECT COD_IDENT FROM OBJCT WHERE ID_RAION = 123001 AND OBJCT_COD = :cod + 2 INTO :ident;
  SELECT COALESCE(MAX(NOM1), 0) FROM OB_ADMPR WHERE ID_RAION = 123001 INTO :nom1;
  i = 1;
  WHILE (i <= 8) DO
  BEGIN
    adm = GEN_ID(GEN_OB_ADMPR_ID, 1);
    IF (i = 1) THEN first_case = adm;
    kind = DECODE(i, 1, 9, 2, 16, 3, 10, 4, 11, 5, 12, 6, 13, 7, 11, 10);
    SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND TYP_NADZOR = 1 AND NOM_GOD = :y
      INTO :nom;
    INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK,
        FAM, TIP_AD_PR, DAT_POST, NOM1, NUM_POST, DAT_REG, ZAP_DAT_V)
    VALUES (123001, :adm, :ident, :ws + MOD(:i, 7), :nom, :y, 1, :kind,
        DECODE(:i, 1, 1, 2, 1, 3, 8, 4, 47, 5, 5, 6, 2, 7, 24, 1),
        DECODE(:i, 1, 'Гражданское лицо', 2, 'Должностное лицо', 3, 'Индивид. предпр.', 4, 'Юридическое лицо',
               5, 'Юридическое лицо', 8, 'Гражданское лицо', 'Должностное лицо'),
        DECODE(:i, 1, 'Гончаренко', 2, 'Морозов', 3, 'Гончаренко', 4, 'ООО "Южный вкус"', 5, 'ООО "Южный вкус"',
               8, 'Сидоренко', 'Белова'),
        'Петренко А.В.',
        DECODE(:i, 1, 'Штраф', 2, 'Предупреждение', 5, 'Приост.деятельности', 8, 'Прекрашение по ст.24.5', NULL),
        IIF(:i IN (1, 2, 8), :ws + MOD(:i, 7) + 1, NULL),
        IIF(:i IN (1, 2, 5, 8), :nom1 + :i, NULL), IIF(:i IN (1, 2, 5, 8), CAST(:nom1 + :i AS VARCHAR(20)), NULL),
        IIF(:i = 5, :wed, NULL), IIF(:i = 5, :ws + MOD(:i, 7), NULL));
    INSERT INTO OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR, NOM_ZAPRET)
    VALUES (123001, GEN_ID(GEN_OB_ADMDELO, 1), :adm, :y, 1, IIF(:i = 5, 1, NULL));
    i = i + 1;
  END

  /* A representation on the first case. */
  INSERT INTO OB_PRED (ID_RAION, UNI, COD_P, N_ISX, DAT_S, TEXT, NOM, GOD, N_ADM, COD_IDENT, FAM, TYP_NADZOR)
  VALUES (123001, GEN_ID(GEN_OB_PRED_ID, 1), 1, '23-1-1-205', :ws + 3,
      'Об устранении причин и условий, способствовавших совершению административного правонарушения',
      (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PRED WHERE ID_RAION = 123001 AND COD_P = 1), :y, :first_case,
      :ident, 'Петренко А.В.', 1);

  /* The numbering continues after them. */
  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM PROV_OB P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'PROV_OB' AND S.ID_RAION = 0 AND S.NOM_GOD = :y;
  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM OB_PREDP P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'OB_PREDP' AND S.ID_RAION = 0 AND S.NOM_GOD = :y;
  UPDATE SERIAL_NOM S SET S.NOM = (SELECT MAX(P.NOM) FROM OB_ADMPR P WHERE P.ID_RAION = 123001
      AND P.TYP_NADZOR = S.TYP_NADZOR AND P.NOM_GOD = S.NOM_GOD)
   WHERE S.TABLE_NAME = 'OB_ADMPR' AND S.ID_RAION = 0 AND S.NOM_GOD = :y;
/* The article reference under the codes the statistical forms count by. */
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (5, 5, 2004, '20.4 ч.5',
    'Нарушение требований пожарной безопасности, повлекшее возникновение пожара', 'Y', 'o', 'PR') MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (8, 8, 1905, '19.5 ч.1',
    'Невыполнение в срок законного предписания органа надзора', 'Y', 'o', 'PR') MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (14, 14, 1401, '14.1 ч.1',
    'Осуществление предпринимательской деятельности без государственной регистрации', 'Y', 'o', 'PR') MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (15, 15, 1401, '14.1 ч.2',
    'Осуществление предпринимательской деятельности без специального разрешения (лицензии)', 'Y', 'o', 'PR')
    MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (20, 20, 1401, '14.1 ч.3',
    'Осуществление предпринимательской деятельности с нарушением условий лицензии', 'Y', 'o', 'PR') MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (24, 24, 2025, '20.25 ч.1',
    'Неуплата административного штрафа в срок', 'Y', 'o', 'PR') MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (40, 40, 1920, '19.20 ч.1',
    'Осуществление деятельности с нарушением условий лицензии', 'Y', 'o', 'PR') MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (41, 41, 1920, '19.20 ч.2',
    'Осуществление деятельности с нарушением требований лицензии', 'Y', 'o', 'PR') MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (42, 42, 1920, '19.20 ч.3',
    'Осуществление деятельности с грубым нарушением требований лицензии', 'Y', 'o', 'PR') MATCHING (COD);
UPDATE OR INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, GPN, KEM_RASM, ENABLE_PROT) VALUES (75, 75, 2004, '20.4 ч.6.1',
    'Нарушение требований пожарной безопасности, повлекшее возникновение пожара и причинение вреда здоровью',
    'Y', 'o', 'PR') MATCHING (COD);

END^
SET TERM ; ^

/* Administrative practice of this year and of the same part of the last one
   by two inspectors, filling every group of lines of form 3-GPN and of the
   administrative practice form: protocols of every kind of offender, the
   resolutions of other bodies and of prosecutors, the courts' decisions
   under 14.1, 19.20 and 20.4, the inspectors' fines (paid, unpaid, sent to
   the bailiffs, cancelled), warnings and terminations, each case with the
   ground that opened it, investigations, an expertise, a temporary
   prohibition, and representations with their answers. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER;
  DECLARE back INTEGER;
  DECLARE k INTEGER;
  DECLARE n INTEGER;
  DECLARE y INTEGER;
  DECLARE year_now INTEGER;
  DECLARE jan1 DATE;
  DECLARE days INTEGER;
  DECLARE dv DATE;
  DECLARE dp DATE;
  DECLARE tip_o INTEGER;
  DECLARE liso VARCHAR(20);
  DECLARE decision VARCHAR(50);
  DECLARE fine INTEGER;
  DECLARE who VARCHAR(11);
  DECLARE fam VARCHAR(25);
  DECLARE ident VARCHAR(10);
BEGIN
  year_now = EXTRACT(YEAR FROM CURRENT_DATE);
  jan1 = CAST(year_now || '-01-01' AS DATE);
  days = CURRENT_DATE - jan1;
  back = 0;
  WHILE (back <= 1) DO
  BEGIN
    i = 1;
    WHILE (i <= 24) DO
    BEGIN
      dv = DATEADD(-back YEAR TO jan1 + (days * (i * 4 - 2)) / 100);
      dp = DATEADD(-back YEAR TO MINVALUE(jan1 + (days * (i * 4 - 2)) / 100 + 5, CURRENT_DATE));
      y = EXTRACT(YEAR FROM dv);
      tip_o = DECODE(i, 9, 13, 10, 13, 11, 14, 12, 14, 13, 10, 14, 11, 15, 10, 16, 12, 17, 11, 18, 10, 19, 12, 20, 11,
                     21, 10, 22, 10, 23, 12, 9);
      liso = DECODE(i, 10, 'Юридическое лицо', 15, 'Должностное лицо', 17, 'Юридическое лицо', 18, 'Индивид. предпр.',
                    DECODE(MOD(i, 4), 1, 'Гражданское лицо', 2, 'Должностное лицо', 3, 'Юридическое лицо',
                           'Индивид. предпр.'));
      decision = DECODE(i, 1, 'Штраф', 2, 'Штраф', 3, 'Штраф', 4, 'Штраф', 5, 'Предупреждение', 6, 'Предупреждение',
                        7, 'Прекрашение по ст.2.9', 8, 'Прекр.(преступление)', 9, 'Штраф', 10, 'Предупреждение',
                        11, 'Штраф', 12, 'Прекрашение по ст.24.5', 13, 'Штраф с конфискацией', 14, 'Штраф',
                        15, 'Дисквалификация ДЛ', 16, 'Приост.деятельности', 17, 'Штраф', 18, 'Приост.деятельности',
                        19, 'Штраф', 20, 'Прекрашение по ст.2.9', 21, 'Предупреждение', 22, 'Арест до 15суток',
                        23, 'Прекрашение по ст.24.5', 'Штраф');
      fine = DECODE(i, 1, 1500, 2, 15000, 3, 70000, 4, 20000, 9, 2000, 11, 20000, 14, 50000, 17, 300000,
                    19, 400000, 24, 150000, NULL);
      who = DECODE(i, 1, 'квитанция', 2, 'суд.пристав', 3, 'не исполн.', 4, 'квитанция', 9, 'квитанция',
                    11, 'квитанция', 24, 'отм/жалоба', NULL);
      fam = IIF(MOD(i, 2) = 1, 'Петренко А.В.', 'Ковалев С.Н.');
      ident = NULL;
      SELECT FIRST 1 SKIP (MOD(:i, 12) + 3) COD_IDENT FROM OBJCT
       WHERE ID_RAION = 123001 AND COD_IDENT IS NOT NULL AND COALESCE(ARJ, 'N') <> 'Y' ORDER BY OBJCT_COD
        INTO :ident;
      SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND NOM_GOD = :y AND TYP_NADZOR = 1
        INTO :n;
      k = GEN_ID(GEN_OB_ADMPR_ID, 1);
      INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK,
          FAM, DAT_PRTCL, TIP_AD_PR, SUMMA, DAT_POST, NOM1, NUM_POST, WHO_ISP, DAT_ISP, SUM_PL_1, DAT_PRINUD,
          NUM_ISH_SSP, OP_DAT_V1, OP_DAT_V5, ZAP_DAT_V)
      VALUES (123001, :k, :ident, :dv, :n, :y, 1, :tip_o,
          DECODE(:i, 1, 1, 2, 2, 3, 8, 4, 71, 5, 63, 6, 3, 7, 44, 8, 19, 9, 1, 10, 24, 11, 4, 12, 48, 13, 14, 14, 20,
                 15, 40, 16, 41, 17, 5, 18, 5, 19, 75, 20, 75, 21, 1, 22, 9, 23, 42, 6),
          :liso,
          DECODE(:liso, 'Гражданское лицо', 'Сидоренко', 'Должностное лицо', 'Мельник', 'Юридическое лицо',
                 'ООО "Вектор-' || :i || '"', 'Гордиенко'), :fam,
          IIF(:tip_o IN (13, 14), NULL, :dv), :decision, :fine, :dp, :n, :n || '/' || :y, :who,
          IIF(:fine IS NOT NULL, :dp, NULL), IIF(:who IN ('квитанция', 'суд.пристав'), :fine, NULL),
          IIF(:i = 3, :dp, NULL), IIF(:i = 3, :n || '/23/' || :y, NULL), IIF(:i IN (2, 3, 16), :dv, NULL),
          IIF(:i IN (2, 3), :dv, NULL), IIF(:i = 24, :dv, NULL));
      INSERT INTO OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR)
      VALUES (123001, GEN_ID(GEN_OB_ADMDELO, 1), :k, :y, 1);
      /* the ground of the case: a report, a citizen's complaint or an inspection */
      INSERT INTO OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, COD_IDENT, TYP_NADZOR, FAM, DAT_REG, DAT_P,
          FIO_MES, NAME_LISO, PRIM, COD_N)
      VALUES (123001, GEN_ID(GEN_OB_POVOD_ID, 1), DECODE(MOD(:i, 3), 0, 1, 1, 4, 6), 1, :k, :ident, 1, :fam,
          CAST(:dv - 2 AS TIMESTAMP) + 0.625, :dv - 2, 'Дежурная часть', :liso,
          'Повод к возбуждению дела об административном правонарушении', 1);
      IF (i IN (1, 3, 17)) THEN
        INSERT INTO OB_PRED (ID_RAION, UNI, COD_P, N_ISX, DAT_S, DAT_OTVET, TEXT, NOM, GOD, COD_IDENT, FAM, TYP_NADZOR)
        VALUES (123001, GEN_ID(GEN_OB_PRED_ID, 1), 1, '23-1-2-' || (200 + :i + 30 * :back), :dp,
            IIF(:i = 17, NULL, :dp + 20),
            'Об устранении причин и условий, способствовавших совершению административного правонарушения',
            :i + 30 * :back, :y, :ident, :fam, 1);
      i = i + 1;
    END
    /* grounds refused and passed on */
    i = 1;
    WHILE (i <= 3) DO
    BEGIN
      dv = DATEADD(-back YEAR TO jan1 + (days * (20 * i)) / 100);
      INSERT INTO OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, TYP_NADZOR, FAM, DAT_REG, DAT_P, FIO_MES, PRIM, RESUL)
      VALUES (123001, GEN_ID(GEN_OB_POVOD_ID, 1), 4, IIF(:i = 2, 3, 2), 1, 'Ковалев С.Н.',
          CAST(:dv AS TIMESTAMP) + 0.4, :dv, 'Заявитель ' || :i, 'Обращение гражданина',
          IIF(:i = 2, 'Передано по подведомственности в ОМВД', 'Отказано в возбуждении дела'));
      i = i + 1;
    END
    back = back + 1;
  END
END^
SET TERM ; ^
/* Administrative practice of two inspectors, this year and last: cases
   against each kind of person, sent to a court and decided there (a
   suspension), warnings, fines paid by receipt (in parts), unpaid and sent
   to the bailiffs, terminations, cancellations of every kind, a ground for
   each decision, and representations with their answers. The budget
   codes of department 0: federal (20.4), local (19.5 ч.1) and split
   40/60 between the federal budget and the subject's (20.25 ч.1). */
UPDATE OR INSERT INTO AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB)
VALUES (0, 5, 'Штрафы по ст. 20.4 КоАП РФ', '17711627000016000140', 100, 0) MATCHING (ID_RAION, COD);
UPDATE OR INSERT INTO AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB)
VALUES (0, 8, 'Штрафы по ч. 1 ст. 19.5 КоАП РФ', '17711690040040000140', 0, 100) MATCHING (ID_RAION, COD);
UPDATE OR INSERT INTO AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB)
VALUES (0, 24, 'Штрафы по ч. 1 ст. 20.25 КоАП РФ', '17711643000016000140', 40, 60) MATCHING (ID_RAION, COD);

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE jan1 DATE;
  DECLARE span INTEGER;
  DECLARE i INTEGER = 1;
  DECLARE k INTEGER;
  DECLARE y INTEGER;
  DECLARE n INTEGER;
  DECLARE n1 INTEGER;
  DECLARE dv DATE;
  DECLARE dp DATE;
  DECLARE kind VARCHAR(20);
  DECLARE decision VARCHAR(50);
  DECLARE fine INTEGER;
  DECLARE who VARCHAR(11);
  DECLARE tip INTEGER;
  DECLARE inspector VARCHAR(25);
  DECLARE ident VARCHAR(10);
BEGIN
  jan1 = CAST(EXTRACT(YEAR FROM CURRENT_DATE) || '-01-01' AS DATE);
  span = CURRENT_DATE - jan1;
  WHILE (i <= 16) DO
  BEGIN
    /* the first ten this year, the rest in the same months of last year */
    /* the unpaid fine of this year is the newest, so that the demonstration
       payment registries still pay the department's older fines */
    IF (i = 6) THEN
      dv = CURRENT_DATE - 8;
    ELSE IF (i <= 10) THEN
      dv = jan1 + (span * (i * 9 - 8)) / 100;
    ELSE
      dv = DATEADD(-1 YEAR TO jan1 + (span * ((i - 10) * 14 - 10)) / 100);
    y = EXTRACT(YEAR FROM dv);
    dp = MINVALUE(dv + 7, CURRENT_DATE);
    inspector = IIF(MOD(i, 2) = 1, 'Петренко А.В.', 'Шевченко О.И.');
    kind = DECODE(MOD(i, 4), 1, 'Гражданское лицо', 2, 'Должностное лицо', 3, 'Юридическое лицо', 'Индивид. предпр.');
    tip = DECODE(i, 5, 10, 6, 11, 12, 12, 9);
    decision = DECODE(i, 3, 'Предупреждение', 4, 'Прекрашение по ст.2.9', 5, 'Приост.деятельности',
                      6, 'Штраф', 13, 'Предупреждение', 'Штраф');
    fine = IIF(decision = 'Штраф', DECODE(MOD(i, 4), 1, 1500, 2, 15000, 3, 150000, 20000), NULL);
    who = DECODE(i, 1, 'квитанция', 2, 'суд.пристав', 7, 'отмен.ГПН', 8, 'отмен.судом', 9, 'отм/жалоба',
                 10, 'отм/прокур.', 11, 'квитанция', 12, 'суд.пристав', 14, 'квитанция', 15, 'отм/жалоба',
                 16, 'суд.пристав', NULL);
    ident = NULL;
    SELECT FIRST 1 SKIP (MOD(:i, 6)) COD_IDENT FROM OBJCT
     WHERE ID_RAION = 123001 AND COD_IDENT IS NOT NULL AND COALESCE(ARJ, 'N') <> 'Y' ORDER BY OBJCT_COD
      INTO :ident;
    SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND NOM_GOD = :y AND TYP_NADZOR = 1
      INTO :n;
    SELECT COALESCE(MAX(NOM1), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND NOM_GOD = :y INTO :n1;
    k = GEN_ID(GEN_OB_ADMPR_ID, 1);
    INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK,
        MEST_J, FAM, DAT_PRTCL, DAT_POST, DAT_VR_POST, DAT_REG, NOM1, NUM_POST, NUM_UNI, TIP_AD_PR, SUMMA, KEM_W_PR)
    VALUES (123001, :k, :ident, :dv, :n, :y, 1, :tip, DECODE(MOD(:i, 3), 0, 5, 1, 8, 24), :kind,
        DECODE(MOD(:i, 4), 3, 'ООО "Стройсервис-' || :i || '"', 'Мельник-' || :i),
        '350000, г. Краснодар, ул. Кубанская, д. ' || :i, :inspector, :dv + 1, :dp, :dp, :dp, :n1,
        :n1 || '/' || :y, :k, :decision, :fine, :inspector);
    INSERT INTO OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR, NARUH, POST_TIP, OP_AGS_FIO_VED)
    VALUES (123001, GEN_ID(GEN_OB_ADMDELO, 1), :k, :y, 1, '(-1)', 1, :inspector);
    /* the ground of the case */
    INSERT INTO OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, COD_IDENT, TYP_NADZOR, FAM, DAT_REG, DAT_P)
    VALUES (123001, GEN_ID(GEN_OB_POVOD_ID, 1), 1 + MOD(:i, 3), 1, :k, :ident, 1, :inspector,
        CAST(:dv - 2 AS TIMESTAMP) + 0.625, :dv - 2);
    /* paid, in parts by receipt or by the bailiffs; cancelled; sent for enforcement */
    IF (who IN ('квитанция', 'суд.пристав')) THEN
      UPDATE OB_ADMPR SET WHO_ISP = :who, DAT_ISP = MINVALUE(:dp + 20, CURRENT_DATE), N_PLAT = '5' || :k,
          SUM_PL_1 = :fine / 2, SUM_PL_2 = :fine - :fine / 2, DAT_PLAT_2 = MINVALUE(:dp + 20, CURRENT_DATE)
       WHERE ID_RAION = 123001 AND UNI = :k;
    ELSE IF (who IS NOT NULL) THEN
      UPDATE OB_ADMPR SET WHO_ISP = :who, DAT_ISP = MINVALUE(:dp + 15, CURRENT_DATE) WHERE ID_RAION = 123001 AND UNI = :k;
    IF (i IN (2, 6, 16)) THEN
      UPDATE OB_ADMPR SET DAT_PRINUD = MINVALUE(:dp + 70, CURRENT_DATE), NUM_ISH_SSP = '23-07/' || :k,
          DAT_ISH_SSP = MINVALUE(:dp + 70, CURRENT_DATE)
       WHERE ID_RAION = 123001 AND UNI = :k;
    /* a representation on the causes of the offence, most of them answered */
    IF (MOD(i, 2) = 0 OR i IN (1, 11)) THEN
      INSERT INTO OB_PRED (ID_RAION, UNI, COD_P, N_ISX, DAT_S, DAT_OTVET, N_VX, TEXT, NOM, GOD, COD_IDENT, FAM,
          TYP_NADZOR)
      VALUES (123001, GEN_ID(GEN_OB_PRED_ID, 1), 1, '23-1-1-' || (300 + :i), MINVALUE(:dp + 1, CURRENT_DATE),
          IIF(:i IN (2, 10), NULL, MINVALUE(:dp + 25, CURRENT_DATE)), DECODE(MOD(:i, 3), 0, 1, 1, 2, 3),
          'Об устранении причин и условий, способствовавших совершению административного правонарушения',
          (SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_PRED WHERE ID_RAION = 123001 AND COD_P = 1), :y, :ident,
          :inspector, 1);
    i = i + 1;
  END
END^
SET TERM ; ^
MERGE INTO SERIAL_NOM S
USING (SELECT TYP_NADZOR, NOM_GOD, MAX(NOM) AS NOM FROM OB_ADMPR WHERE ID_RAION = 123001
        GROUP BY TYP_NADZOR, NOM_GOD) A
   ON S.TABLE_NAME = 'OB_ADMPR' AND S.ID_RAION = 0 AND S.TYP_NADZOR = A.TYP_NADZOR AND S.NOM_GOD = A.NOM_GOD
 WHEN MATCHED THEN UPDATE SET S.NOM = A.NOM
 WHEN NOT MATCHED THEN INSERT (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
      VALUES ('OB_ADMPR', A.TYP_NADZOR, 0, A.NOM_GOD, A.NOM);
