/*
  Demonstration data for the report forms: the figures the fire statistics,
  the control reports, form 1-kontrol, the decisions of the inspectors and
  the civil-defence and emergency forms count, beside the department's work
  of demo_activity.sql. Runs right after it (demoActivityScript() is both).
*/

/* ==========================================================================
   Fire statistics and control reports: fires of this year and of the year
   before on stored objects of the department, in several kind groups (what
   the statistics count by) and cause groups, the date of the last merge, the
   recorded object counts agreeing for social protection only, and an act
   declaring more items than were entered.
   ========================================================================== */
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_PRICH, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '1031012', CURRENT_DATE - 20, CURRENT_DATE - 19, 250000, 1, 2, 16,
    'Петренко А.В.');
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_PRICH, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '2011009', CURRENT_DATE - 12, CURRENT_DATE - 11, 80000, 0, 0, 17,
    'Петренко А.В.');
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_PRICH, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '4021015', CURRENT_DATE - 8, CURRENT_DATE - 8, 15500.50, 0, 1, 12,
    'Петренко А.В.');
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_PRICH, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '2311005', CURRENT_DATE - 6, CURRENT_DATE - 5, 4000, 0, 0, 11,
    'Петренко А.В.');
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_PRICH, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '1021011', DATEADD(-1 YEAR TO CURRENT_DATE - 15),
    DATEADD(-1 YEAR TO CURRENT_DATE - 14), 120000, 0, 1, 16, 'Петренко А.В.');
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_PRICH, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '4021025', DATEADD(-1 YEAR TO CURRENT_DATE - 9),
    DATEADD(-1 YEAR TO CURRENT_DATE - 9), 9000, 0, 0, 12, 'Петренко А.В.');
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_PRICH, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '4021015', DATEADD(-1 YEAR TO CURRENT_DATE - 4),
    DATEADD(-1 YEAR TO CURRENT_DATE - 3), 31000, 1, 0, 13, 'Петренко А.В.');
INSERT INTO POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, YSCHERB, GIB, TRAVM, ID_PRICH, FAM)
VALUES (123001, GEN_ID(GEN_POG_OBG_ID, 1), '2311005', DATEADD(-1 YEAR TO CURRENT_DATE - 2),
    DATEADD(-1 YEAR TO CURRENT_DATE - 2), 2000, 0, 0, 14, 'Петренко А.В.');

UPDATE DISP_RAION SET SEND_DATE = CURRENT_DATE - 3 WHERE COD = 123001;

UPDATE OB_NEED_DATA SET OBJ_HEALTH_KND = OBJ_HEALTH_KND + 2, OBJ_EDUC_KND = NULL, OBJ_HOSPICE_KND = 0
 WHERE ID_RAION = 123001 AND UNI = 1;

UPDATE OB_ACT A SET A.KOL_M = (SELECT COUNT(*) FROM ACT_NAR B WHERE B.ID_RAION = A.ID_RAION AND B.ACT = A.UNI
    AND B.NAIMEN IS NOT NULL) + 2
 WHERE A.ID_RAION = 123001 AND A.UNI = (SELECT MAX(C.UNI) FROM OB_ACT C WHERE C.ID_RAION = 123001
    AND C.DAT >= DATEADD(1 - EXTRACT(DAY FROM CURRENT_DATE) DAY TO CURRENT_DATE));

/* ==========================================================================
   Form 1-kontrol: inspections with experts, planned inspections of this
   year not carried out for each of the motives the form counts, and cases
   on finished inspections, planned and unplanned, with every penalty the
   form counts: a fine of an official paid at once, fines of a sole trader
   and of legal entities paid in parts, one not yet decided.
   ========================================================================== */
UPDATE PROV_OB SET NTO = 'Y'
 WHERE ID_RAION = 123001 AND TYP_NADZOR = 1 AND DAT_F IS NOT NULL AND TIP_P IN (1, 2, 35) AND MOD(UNI, 2) = 0;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER;
  DECLARE jan1 DATE;
  DECLARE days INTEGER;
  DECLARE year_now INTEGER;
  DECLARE prov INTEGER;
  DECLARE ident VARCHAR(10);
  DECLARE dat_v DATE;
  DECLARE dat_p DATE;
  DECLARE k INTEGER;
  DECLARE nom INTEGER;
  DECLARE decision VARCHAR(50);
  DECLARE liso VARCHAR(20);
  DECLARE fine NUMERIC(15,2);
  DECLARE inspector VARCHAR(25);
BEGIN
  year_now = EXTRACT(YEAR FROM CURRENT_DATE);
  jan1 = CAST(year_now || '-01-01' AS DATE);
  days = CURRENT_DATE - jan1;

  /* planned, not carried out: liquidated, stopped, moved, other */
  i = 1;
  WHILE (i <= 4) DO
  BEGIN
    SELECT COD_IDENT FROM OBJCT WHERE ID_RAION = 123001 AND OBJCT_COD = :i + 5 INTO :ident;
    SELECT COALESCE(MAX(NOM), 0) + 1 FROM PROV_OB WHERE ID_RAION = 123001 AND TYP_NADZOR = 1
       AND NOM_GOD = :year_now INTO :nom;
    dat_p = jan1 + (days * (20 * i - 5)) / 100;
    prov = GEN_ID(GEN_PROV_OB_ID, 1);
    INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P, DAT_BEG,
        MOTIVE_OTKAZ, FAM, PRIM)
    VALUES (123001, :prov, :ident, :ident, 1, 1, :nom, :year_now, :dat_p, :dat_p, DECODE(:i, 1, 19, 2, 26, 3, 29, 31),
        'Шевченко О.И.', 'Плановая проверка не проведена');
    INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
    VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);
    i = i + 1;
  END

  /* cases of finished inspections of this year, each penalty in turn */
  i = 1;
  WHILE (i <= 10) DO
  BEGIN
    prov = NULL;
    SELECT FIRST 1 SKIP (:i - 1) UNI, COD_IDENT, DAT_F FROM PROV_OB
     WHERE ID_RAION = 123001 AND TYP_NADZOR = 1 AND TIP_P <> 8 AND DAT_F >= :jan1 ORDER BY UNI
      INTO :prov, :ident, :dat_v;
    IF (prov IS NOT NULL) THEN
    BEGIN
      dat_v = MINVALUE(dat_v + 1, CURRENT_DATE);
      decision = DECODE(i, 1, 'Арест до 15суток', 2, 'Дисквалификация ДЛ', 3, 'Приост.деятельности',
                        4, 'Предупреждение', 5, 'Не рассмотренно', 'Штраф');
      liso = DECODE(i, 2, 'Должностное лицо', 3, 'Юридическое лицо', 6, 'Должностное лицо', 7, 'Индивид. предпр.',
                    8, 'Юридическое лицо', 9, 'Должностное лицо', 10, 'Юридическое лицо', 'Гражданское лицо');
      fine = DECODE(i, 6, 20000, 7, 30000, 8, 150000, 9, 25000, 10, 200000, NULL);
      inspector = DECODE(MOD(i, 3), 0, 'Ковалев С.Н.', 1, 'Петренко А.В.', 'Шевченко О.И.');
      SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND TYP_NADZOR = 1
         AND NOM_GOD = :year_now INTO :nom;
      k = GEN_ID(GEN_OB_ADMPR_ID, 1);
      INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N,
          LISO, FIO_NAK, FAM, DAT_PRTCL, TIP_AD_PR, SUMMA, DAT_POST, NOM1, NUM_POST)
      VALUES (123001, :k, :ident, :prov, :dat_v, :nom, :year_now, 1, 9, DECODE(MOD(:i, 2), 0, 1, 3),
          :liso, DECODE(:liso, 'Юридическое лицо', 'ООО "Контроль-' || :i || '"', 'Осипенко-' || :i), :inspector,
          :dat_v, :decision, :fine, IIF(:i = 5, NULL, :dat_v), IIF(:i = 5, NULL, :nom),
          IIF(:i = 5, NULL, 'К-' || :nom || '/' || :year_now));
      INSERT INTO OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR)
      VALUES (123001, GEN_ID(GEN_OB_ADMDELO, 1), :k, :year_now, 1);
      /* paid at once; in three parts; in two parts with the third to come */
      IF (i IN (6, 9)) THEN
        UPDATE OB_ADMPR SET WHO_ISP = 'квитанция', N_PLAT = 'К' || :k, SUM_PL_1 = :fine,
            DAT_ISP = MINVALUE(:dat_v + 10, CURRENT_DATE)
         WHERE ID_RAION = 123001 AND UNI = :k;
      IF (i IN (7, 8)) THEN
        UPDATE OB_ADMPR SET WHO_ISP = 'квитанция', N_PLAT = 'К' || :k, SUM_PL_1 = :fine / 3,
            DAT_ISP = MINVALUE(:dat_v + 5, CURRENT_DATE), N_PLAT_2 = 'К2-' || :k, SUM_PL_2 = :fine / 3,
            DAT_PLAT_2 = MINVALUE(:dat_v + 15, CURRENT_DATE), N_PLAT_3 = 'К3-' || :k,
            SUM_PL_3 = :fine - 2 * CAST(:fine / 3 AS NUMERIC(15,2)), DAT_PLAT_3 = MINVALUE(:dat_v + 25, CURRENT_DATE)
         WHERE ID_RAION = 123001 AND UNI = :k;
      IF (i = 10) THEN
        UPDATE OB_ADMPR SET N_PLAT = 'К' || :k, SUM_PL_1 = :fine / 2, DAT_ISP = MINVALUE(:dat_v + 7, CURRENT_DATE),
            N_PLAT_2 = 'К2-' || :k, SUM_PL_2 = :fine / 4, DAT_PLAT_2 = MINVALUE(:dat_v + 20, CURRENT_DATE)
         WHERE ID_RAION = 123001 AND UNI = :k;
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
USING (SELECT TYP_NADZOR, NOM_GOD, MAX(NOM) AS NOM FROM PROV_OB WHERE ID_RAION = 123001 AND NOM IS NOT NULL
        GROUP BY TYP_NADZOR, NOM_GOD) A
   ON S.TABLE_NAME = 'PROV_OB' AND S.ID_RAION = 0 AND S.TYP_NADZOR = A.TYP_NADZOR AND S.NOM_GOD = A.NOM_GOD
 WHEN MATCHED THEN UPDATE SET S.NOM = A.NOM
 WHEN NOT MATCHED THEN INSERT (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
      VALUES ('PROV_OB', A.TYP_NADZOR, 0, A.NOM_GOD, A.NOM);

/* ==========================================================================
   Decisions of the inspectors and their execution, this year: fines of every
   group of offenders paid in one, two and three parts, after a deferral or
   an instalment, sent to the bailiffs and collected by them, cancelled by the
   department, by a court and on a complaint, appealed and protested; warnings
   and terminations; a court's resolution appealed by the inspector and an
   enforced ending of a resolution that is no fine; and the liability of
   public bodies and of their officials (a federal body, a body of the
   region, a local one).
   ========================================================================== */
INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS,
    VID_ORGANIZ1)
VALUES (123001, (SELECT MAX(OBJCT_COD) + 1 FROM OBJCT WHERE ID_RAION = 123001),
    '9970001', '1', 'Межрайонная инспекция ФНС России № 5', 'Петренко А.В.',
    'Y', 'N', 'N', 7);
INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS,
    VID_ORGANIZ1)
VALUES (123001, (SELECT MAX(OBJCT_COD) + 1 FROM OBJCT WHERE ID_RAION = 123001),
    '9980001', '1', 'Министерство образования края (здание)', 'Ковалев С.Н.',
    'Y', 'N', 'N', 8);
INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS,
    VID_ORGANIZ1)
VALUES (123001, (SELECT MAX(OBJCT_COD) + 1 FROM OBJCT WHERE ID_RAION = 123001),
    '9990001', '1', 'Администрация сельского поселения', 'Шевченко О.И.',
    'Y', 'N', 'N', 9);
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
  DECLARE k INTEGER;
  DECLARE n INTEGER;
  DECLARE y INTEGER;
  DECLARE jan1 DATE;
  DECLARE days INTEGER;
  DECLARE dp DATE;
  DECLARE liso VARCHAR(20);
  DECLARE decision VARCHAR(50);
  DECLARE fine INTEGER;
  DECLARE who VARCHAR(11);
  DECLARE ident VARCHAR(10);
BEGIN
  y = EXTRACT(YEAR FROM CURRENT_DATE);
  jan1 = CAST(y || '-01-01' AS DATE);
  days = CURRENT_DATE - jan1;
  WHILE (i <= 18) DO
  BEGIN
    dp = jan1 + (days * (i * 5 - 4)) / 100;
    liso = DECODE(i, 1, 'Гражданское лицо', 4, 'Гражданское лицо', 7, 'Гражданское лицо', 14, 'Гражданское лицо',
                  5, 'Индивид. предпр.', 2, 'Должностное лицо', 8, 'Должностное лицо', 10, 'Должностное лицо',
                  11, 'Должностное лицо', 13, 'Должностное лицо', 16, 'Должностное лицо', 'Юридическое лицо');
    decision = DECODE(i, 11, 'Предупреждение', 14, 'Предупреждение', 15, 'Прекрашение по ст.2.9',
                      16, 'Прекрашение по ст.24.5', 17, 'Штраф с конфискацией', 18, 'Приост.деятельности', 'Штраф');
    fine = DECODE(i, 1, 3000, 2, 15000, 3, 150000, 4, 2000, 5, 20000, 6, 100000, 7, 1000, 8, 10000, 9, 200000,
                  10, 20000, 12, 30000, 13, 5000, 17, 40000, NULL);
    who = DECODE(i, 7, 'отм/жалоба', 8, 'отмен.судом', 9, 'отмен.ГПН', 4, 'суд.пристав', 5, 'суд.пристав',
                 6, 'суд.пристав', IIF(:fine IS NULL, NULL, 'квитанция'));
    ident = DECODE(i, 3, '9970001', 10, '9970001', 11, '9970001', 12, '9980001', 13, '9990001', NULL);
    SELECT COALESCE(MAX(NOM), 0) + 1 FROM OB_ADMPR WHERE ID_RAION = 123001 AND NOM_GOD = :y AND TYP_NADZOR = 1
      INTO :n;
    k = GEN_ID(GEN_OB_ADMPR_ID, 1);
    INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO, FIO_NAK,
        FAM, DAT_PRTCL, TIP_AD_PR, SUMMA, DAT_POST, NOM1, NUM_POST, WHO_ISP, OP_DAT_V6, OP_DAT_V7, SUM_PL_1,
        SUM_PL_2, DAT_PLAT_2, SUM_PL_3, DAT_PLAT_3, DAT_ISP, DAT_PRINUD, NUM_ISH_SSP)
    VALUES (123001, :k, :ident, :dp, :n, :y, 1, IIF(:i = 18, 10, 9),
        DECODE(:i, 2, 2, 3, 45, 4, 3, 5, 4, 6, 18, 9, 2, 12, 8, 13, 46, 16, 2, 17, 5, 1),
        :liso,
        DECODE(:i, 10, 'Сомов', 11, 'Сомов', 13, 'Глава поселения Дорошенко', 12, 'Министерство образования края',
               3, 'Межрайонная инспекция ФНС России № 5',
               DECODE(:liso, 'Гражданское лицо', 'Кузьменко', 'Должностное лицо', 'Гриценко', 'Индивид. предпр.',
                      'Лозовой', 'ООО "Исполнение-' || :i || '"')),
        'Петренко А.В.', :dp, :decision, :fine, :dp, :n, :n || '/' || :y, :who,
        /* a deferral for 2, an instalment in three parts for 1 */
        IIF(:i = 2, :dp, NULL), IIF(:i = 1, :dp, NULL),
        DECODE(:i, 1, 1000, 2, 7500, 4, NULL, 7, NULL, 8, NULL, 9, NULL, :fine),
        DECODE(:i, 1, 1000, 2, 7500, NULL), IIF(:i = 1, MINVALUE(:dp + 30, CURRENT_DATE), NULL),
        IIF(:i = 1, 1000, NULL), IIF(:i = 1, MINVALUE(:dp + 60, CURRENT_DATE), NULL),
        IIF(:fine IS NULL AND :i <> 18 OR :i IN (4, 7, 8, 9), NULL,
            MINVALUE(:dp + DECODE(:i, 1, 60, 5, 40, 6, 40, 18, 30, 20), CURRENT_DATE)),
        IIF(:i IN (4, 5, 6, 18), MINVALUE(:dp + 15, CURRENT_DATE), NULL),
        IIF(:i IN (4, 5, 6), :n || '/23/' || :y || '-ИП', NULL));
    /* appeals: a complaint to the superior, one to a court, a prosecutor's
       protest, and the inspector's appeal of the court's resolution */
    IF (i IN (7, 8, 9, 18)) THEN
      INSERT INTO OB_ADMGALOB (ID_RAION, UNI, COD, DAT, VID_GALOB, WHO_GAL, MEMO1, DAT_RASSM, WHERE_GAL, COD_N)
      VALUES (123001, GEN_ID(GEN_OB_ADMGALOB, 1), :k, :dp, DECODE(:i, 9, 3, 1), IIF(:i = 18, 5, 1),
          DECODE(:i, 9, 'Протест прокурора', 18, 'Жалоба на постановление суда', 'Жалоба на постановление'),
          MINVALUE(:dp + 10, CURRENT_DATE), DECODE(:i, 7, 2, 9, 2, 3), 1);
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


/* ==========================================================================
   Civil-defence and emergency forms: twelve objects of the federal,
   regional and municipal authorities, of ordinary organisations and of no
   recorded kind, in hazard classes 1 to 6, under civil-defence supervision,
   emergency supervision or both; inspections of every counted kind
   (planned, planned but not begun, control, on appeals, on the order of the
   Government, on the prosecutor's demand), acts with violations,
   prescriptions checked by their control date (one without measures), and
   cases under the forms' articles with fines (paid), warnings and
   terminations against persons, entrepreneurs and legal entities. All dated this year,
   no later than today.
   ========================================================================== */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE y0 DATE;
  DECLARE y INTEGER;
  DECLARE cod INTEGER;
  DECLARE i INTEGER;
  DECLARE s INTEGER;
  DECLARE typ INTEGER;
  DECLARE kind INTEGER;
  DECLARE ident VARCHAR(10);
  DECLARE prov INTEGER;
  DECLARE dat DATE;
  DECLARE measures INTEGER;
BEGIN
  y0 = DATEADD(-EXTRACT(YEARDAY FROM CURRENT_DATE) DAY TO CURRENT_DATE);
  y = EXTRACT(YEAR FROM CURRENT_DATE);
  SELECT MAX(OBJCT_COD) FROM OBJCT WHERE ID_RAION = 123001 INTO :cod;
  i = 1;
  WHILE (i <= 12) DO
  BEGIN
    INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS,
        VID_ORGANIZ1, CLASS_CHS, KATEG_GO, ARJ)
    VALUES (123001, :cod + :i, '28197' || LPAD(CAST(:i AS VARCHAR(2)), 2, '0'),
        DECODE(MOD(:i, 5), 1, 'Отдел Управления Федеральной налоговой службы', 2, 'Министерство природных ресурсов края',
               3, 'Администрация Знаменского сельского поселения', 4, 'АО "Кубаньводоканал", насосная станция',
               'Склад ГСМ ООО "Нефтересурс"') || ' № ' || :i,
        'Ковалев С.Н.', 'N', IIF(MOD(:i, 3) <> 2, 'Y', 'N'), IIF(MOD(:i, 3) <> 0, 'Y', 'N'),
        DECODE(MOD(:i, 5), 1, 7, 2, 8, 3, 9, 4, 1, NULL), MOD(:i - 1, 6) + 1, MOD(:i, 3) + 1,
        IIF(:i = 12, 'Y', 'N'));
    i = i + 1;
  END

  /* Inspections: each object under each of its supervisions. */
  i = 1;
  WHILE (i <= 11) DO
  BEGIN
    ident = '28197' || LPAD(CAST(:i AS VARCHAR(2)), 2, '0');
    s = 2;
    WHILE (s <= 3) DO
    BEGIN
      IF ((s = 2 AND MOD(i, 3) <> 2) OR (s = 3 AND MOD(i, 3) <> 0)) THEN
      BEGIN
        kind = DECODE(MOD(i + s, 7), 0, 1, 1, 2, 2, 3, 3, 24, 4, 4, 5, 18, 1);
        dat = MINVALUE(y0 + 8 * :i + 3 * :s, CURRENT_DATE);
        prov = GEN_ID(GEN_PROV_OB_ID, 1);
        INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P,
            DAT_BEG, DAT_F, DOCUMENTAR, FAM)
        VALUES (123001, :prov, :ident, :ident, :kind, :s, 700 + 10 * :i + :s, :y, IIF(:kind = 1, :dat, NULL),
            :dat - 2, :dat, IIF(MOD(:i, 4) = 0, 'Y', 'N'), 'Ковалев С.Н.');
        INSERT INTO OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT)
        VALUES (123001, GEN_ID(GEN_OB_PROV_TO_OBJCT, 1), :prov, :ident);
        INSERT INTO OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, DAT, DAT_VIP,
            KOL_M, FAM)
        VALUES (123001, GEN_ID(GEN_OB_ACT_ID, 1), :prov, :ident, IIF(:kind = 1, 1, 2), :s, 700 + 10 * :i + :s, :y,
            :dat, :dat, MOD(:i, 4) + 1, 'Ковалев С.Н.');
        /* a prescription checked twenty days later (today at the latest): 10 measures, i of them not done
           (one without measures) */
        measures = IIF(i = 7, 0, 10);
        IF (MOD(i, 2) = 1 OR kind = 2) THEN
          INSERT INTO OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, DAT, KOL_M,
              DAT_K_P, KOL_NV, FAM)
          VALUES (123001, GEN_ID(GEN_OB_PREDP_ID, 1), :prov, :ident, IIF(:kind = 2, 2, 1), :s, 700 + 10 * :i + :s,
              :y, :dat, :measures, MINVALUE(:dat + 20, CURRENT_DATE), MINVALUE(:i, :measures), 'Ковалев С.Н.');
      END
      s = s + 1;
    END
    i = i + 1;
  END
  /* planned for this year but not begun yet */
  INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P, FAM)
  VALUES (123001, GEN_ID(GEN_PROV_OB_ID, 1), '2819703', '2819703', 1, 2, 799, :y, CURRENT_DATE, 'Ковалев С.Н.');
  INSERT INTO PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_P, DOCUMENTAR,
      FAM)
  VALUES (123001, GEN_ID(GEN_PROV_OB_ID, 1), '2819701', '2819701', 1, 3, 798, :y, CURRENT_DATE, 'Y', 'Ковалев С.Н.');

  /* Cases: the articles of both supervisions, one outside the form's columns. */
  i = 1;
  WHILE (i <= 14) DO
  BEGIN
    typ = IIF(i <= 7, 2, 3);
    dat = MINVALUE(y0 + 6 * :i, CURRENT_DATE);
    ident = '28197' || LPAD(CAST(MOD(:i, 11) + 1 AS VARCHAR(2)), 2, '0');
    INSERT INTO OB_ADMPR (ID_RAION, UNI, COD_IDENT, DAT_V, DAT_PRTCL, NOM, NOM_GOD, TYP_NADZOR, TIP_O, COD_N, LISO,
        FIO_NAK, TIP_AD_PR, SUMMA, DAT_POST, SUM_PL_1, DAT_ISP, FAM)
    VALUES (123001, GEN_ID(GEN_OB_ADMPR_ID, 1), :ident, :dat, :dat, 700 + :i, :y, :typ, DECODE(MOD(:i, 3), 0, 9, 1, 10, 16),
        DECODE(:i, 1, 7, 2, 8, 3, 9, 4, 10, 5, 43, 6, 56, 7, 11, 8, 54, 9, 7, 10, 8, 11, 49, 12, 41, 13, 42, 9),
        DECODE(MOD(:i, 5), 0, 'Гражданское лицо', 1, 'Должностное лицо', 2, 'Юридическое лицо', 3, 'Индивид. предпр.',
               'Частный предпр.'),
        DECODE(MOD(:i, 5), 2, 'ООО "Нефтересурс"', 'Сидоренко Петр Андреевич'),
        DECODE(MOD(:i, 6), 0, 'Предупреждение', 1, 'Штраф', 2, 'Штраф', 3, 'Прекрашение по ст.24.5',
               4, 'Прекрашение по ст.2.9', 'Прекр.(преступление)'),
        IIF(MOD(:i, 6) IN (1, 2), IIF(MOD(:i, 5) = 2, 100000, 2000 + 500 * :i), NULL),
        MINVALUE(:dat + 10, CURRENT_DATE),
        IIF(MOD(:i, 6) IN (1, 2), IIF(MOD(:i, 5) = 2, 100000, 2000 + 500 * :i), NULL),
        IIF(MOD(:i, 6) IN (1, 2), MINVALUE(:dat + 20, CURRENT_DATE), NULL), 'Ковалев С.Н.');
    i = i + 1;
  END
END^
SET TERM ; ^

/* ==========================================================================
   What the cards ask for. Every demonstration record holds what its own
   card requires before it is saved or before its documents are made: the
   object card's required fields (the building, the fire-danger class and the
   organisation, as the department's own object of the same kind has them,
   else those of an office building), the object a prescription is made for,
   the deadline of a prescription checked on its control date, the reaction of
   the fire automatics to a fire, and the order (number, date, issuer) of
   every inspection that has begun. Left as they are: the records the
   data-quality control is there to find (last year's act without its number
   of items and prescription without its deadline, the card without a kind).
   ========================================================================== */
UPDATE OBJCT O SET
    O.NP_COD = COALESCE(O.NP_COD, (SELECT S.NP_COD FROM NADR S WHERE S.ADMRN_COD = O.ID_RAION
                                     AND S.ADR_COD = O.ADR_COD), 1),
    O.PCHCOD_RW = COALESCE(O.PCHCOD_RW, (SELECT FIRST 1 M.PCHCOD_RW FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD), 4),
    O.DIST_PCH = COALESCE(O.DIST_PCH, (SELECT FIRST 1 M.DIST_PCH FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD), 2.5),
    O.ETAG = COALESCE(NULLIF(TRIM(O.ETAG), ''), (SELECT FIRST 1 M.ETAG FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD), '2'),
    O.OGNEST = COALESCE(NULLIF(TRIM(O.OGNEST), ''), (SELECT FIRST 1 M.OGNEST FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD), '2'),
    O.VEDOM = COALESCE(O.VEDOM, (SELECT FIRST 1 M.VEDOM FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD), 17),
    /* a public body's building is the property of its level of government */
    O.SOBSTV = COALESCE(O.SOBSTV, DECODE(O.VID_ORGANIZ1, 7, 12, 8, 13, 9, 14, NULL),
        (SELECT FIRST 1 M.SOBSTV FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD), 16),
    O.OWNER = COALESCE(O.OWNER, (SELECT FIRST 1 M.OWNER FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD),
        IIF(O.SOBSTV IN (12, 13, 14) OR O.VID_ORGANIZ1 IN (7, 8, 9), 3, 1)),
    O.VID_ORG = COALESCE(O.VID_ORG, DECODE(O.VID_ORGANIZ1, 7, 14, 8, 16, 9, 19, NULL),
        (SELECT FIRST 1 M.VID_ORG FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD),
        DECODE(O.SOBSTV, 12, 14, 13, 15, 14, 17, 10)),
    O.VID_OB = COALESCE(O.VID_OB, (SELECT FIRST 1 M.VID_OB FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD),
        IIF(O.SOBSTV IN (12, 13, 14) OR O.VID_ORGANIZ1 IN (7, 8, 9), 3, 1)),
    O.VID_ORGANIZ1 = COALESCE(O.VID_ORGANIZ1, (SELECT FIRST 1 M.VID_ORGANIZ1 FROM OBJCT M WHERE M.ID_RAION = O.ID_RAION
        AND M.OBJCT_COD <= 25 AND LEFT(M.COD_IDENT, 3) = LEFT(O.COD_IDENT, 3) ORDER BY M.OBJCT_COD),
        DECODE(O.SOBSTV, 12, 7, 13, 10, 14, 10, NULL), IIF(O.OBJCT_NAME CONTAINING 'Склад', 27, 29))
 WHERE O.ID_RAION = 123001
   AND (O.NP_COD IS NULL OR O.PCHCOD_RW IS NULL OR O.DIST_PCH IS NULL OR COALESCE(TRIM(O.ETAG), '') = ''
        OR COALESCE(TRIM(O.OGNEST), '') = '' OR O.VEDOM IS NULL OR O.SOBSTV IS NULL OR O.OWNER IS NULL
        OR O.VID_ORG IS NULL OR O.VID_OB IS NULL OR O.VID_ORGANIZ1 IS NULL);

UPDATE OB_PREDP SET COD_IDENT_OBJCT = COD_IDENT
 WHERE ID_RAION = 123001 AND COD_IDENT_OBJCT IS NULL AND COD_IDENT IS NOT NULL;
UPDATE OB_PREDP SET DAT_VIEP = COALESCE(DAT_K_P, DAT + 30)
 WHERE ID_RAION = 123001 AND DAT_VIEP IS NULL AND EXTRACT(YEAR FROM DAT) = EXTRACT(YEAR FROM CURRENT_DATE);
UPDATE POG_OBG SET YPA = 5 WHERE ID_RAION = 123001 AND YPA IS NULL;

/* A text chosen from fixed words of different lengths comes padded with
   blanks: it is stored as the word itself, so that its box shows it. */
UPDATE OB_ADMPR SET FAM = TRIM(TRAILING FROM FAM), TIP_AD_PR = TRIM(TRAILING FROM TIP_AD_PR)
 WHERE ID_RAION = 123001 AND (CHAR_LENGTH(FAM) > CHAR_LENGTH(TRIM(TRAILING FROM FAM))
       OR CHAR_LENGTH(TIP_AD_PR) > CHAR_LENGTH(TRIM(TRAILING FROM TIP_AD_PR)));
UPDATE OB_POVOD SET FAM = TRIM(TRAILING FROM FAM), RESUL = TRIM(TRAILING FROM RESUL)
 WHERE ID_RAION = 123001 AND (CHAR_LENGTH(FAM) > CHAR_LENGTH(TRIM(TRAILING FROM FAM))
       OR CHAR_LENGTH(RESUL) > CHAR_LENGTH(TRIM(TRAILING FROM RESUL)));
UPDATE OB_PASPORT_OBJ SET TYPE_SIGNALLING_FIRE = TRIM(TRAILING FROM TYPE_SIGNALLING_FIRE),
    SPOSOB_ALARM_IN_FIRE_STATION = TRIM(TRAILING FROM SPOSOB_ALARM_IN_FIRE_STATION)
 WHERE ID_RAION = 123001
   AND (CHAR_LENGTH(TYPE_SIGNALLING_FIRE) > CHAR_LENGTH(TRIM(TRAILING FROM TYPE_SIGNALLING_FIRE))
        OR CHAR_LENGTH(SPOSOB_ALARM_IN_FIRE_STATION) > CHAR_LENGTH(TRIM(TRAILING FROM SPOSOB_ALARM_IN_FIRE_STATION)));

/* Orders: the head of the department signs those not signed; an order is
   given a few days before the inspection begins (in its year) and a number
   after the last one of its year and supervision. */
UPDATE PROV_OB SET FAM_VINES = 'Бондаренко В.А.'
 WHERE ID_RAION = 123001 AND TIP_P <> 8 AND DAT_BEG IS NOT NULL AND COALESCE(TRIM(FAM_VINES), '') = '';
UPDATE PROV_OB SET DAT_VINES = DAT_BEG - MINVALUE(3, EXTRACT(YEARDAY FROM DAT_BEG))
 WHERE ID_RAION = 123001 AND TIP_P <> 8 AND DAT_BEG IS NOT NULL AND DAT_VINES IS NULL;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE uni INTEGER;
  DECLARE typ INTEGER;
  DECLARE y INTEGER;
BEGIN
  FOR SELECT UNI, TYP_NADZOR, NOM_GOD FROM PROV_OB
       WHERE ID_RAION = 123001 AND TIP_P <> 8 AND DAT_BEG IS NOT NULL AND NOM IS NULL ORDER BY DAT_BEG, UNI
        INTO :uni, :typ, :y DO
    UPDATE PROV_OB SET NOM = (SELECT COALESCE(MAX(NOM), 0) + 1 FROM PROV_OB
                               WHERE ID_RAION = 123001 AND TYP_NADZOR = :typ AND NOM_GOD = :y)
     WHERE ID_RAION = 123001 AND UNI = :uni;
END^
SET TERM ; ^
MERGE INTO SERIAL_NOM S
USING (SELECT TYP_NADZOR, NOM_GOD, MAX(NOM) AS NOM FROM PROV_OB WHERE ID_RAION = 123001 AND NOM IS NOT NULL
        GROUP BY TYP_NADZOR, NOM_GOD) A
   ON S.TABLE_NAME = 'PROV_OB' AND S.ID_RAION = 0 AND S.TYP_NADZOR = A.TYP_NADZOR AND S.NOM_GOD = A.NOM_GOD
 WHEN MATCHED AND S.NOM < A.NOM THEN UPDATE SET S.NOM = A.NOM
 WHEN NOT MATCHED THEN INSERT (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
      VALUES ('PROV_OB', A.TYP_NADZOR, 0, A.NOM_GOD, A.NOM);
