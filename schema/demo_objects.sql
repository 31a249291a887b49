/*
  Demonstration data: more supervised objects, so that the register of the
  demonstration department is worth looking at. Twelve more objects are made
  after each of the hand-written ones (same kind, organisation and building
  data), with their own identity codes, KND numbers, addresses and names.
*/
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
  DECLARE streets INTEGER;
BEGIN
  streets = (SELECT COUNT(*) FROM NADR WHERE ADMRN_COD = 123001);
  WHILE (i <= 12) DO
  BEGIN
    INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
        NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
        VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
        OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
        TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
    SELECT o.ID_RAION, GEN_ID(GEN_OBJCT_ID, 1), LEFT(o.COD_IDENT, 3) || GEN_ID(GEN_OBJCT, 1), o.VAGN,
        CAST(21 + (:i - 1) * 25 + o.OBJCT_COD AS VARCHAR(20)),
        CASE LEFT(o.COD_IDENT, 3)
          WHEN '172' THEN 'Здание МБОУ СОШ № ' || (10 + 5 * :i + o.OBJCT_COD)
          WHEN '171' THEN 'Здание МАДОУ "Детский сад № ' || (150 + 7 * :i) || '"'
          WHEN '230' THEN 'Лечебный корпус № ' || (:i + 1) || ' ГБУЗ "Городская больница № ' || (:i + 3) || '"'
          WHEN '231' THEN 'Поликлиника № ' || (:i + 4) || ' ГБУЗ "Городская поликлиника"'
          WHEN '227' THEN 'Спальный корпус № ' || (:i + 1) || ' ГБУ СО КК "Краснодарский дом-интернат"'
          WHEN '401' THEN 'Торговый центр "' || DECODE(MOD(:i, 6), 0, 'Радуга', 1, 'Южный', 2, 'Галактика',
                          3, 'Атлант', 4, 'Меридиан', 'Новый') || '"'
          WHEN '402' THEN 'Магазин "' || DECODE(MOD(:i + o.OBJCT_COD, 6), 0, 'Продукты', 1, 'Хозтовары',
                          2, 'Овощи-фрукты', 3, 'Стройматериалы', 4, 'Одежда', 'Мебель') || '" № ' || (:i + 2)
          WHEN '201' THEN 'Склад № ' || (:i + 1) || ' ООО "Южный складской комплекс"'
          WHEN '202' THEN 'Овощехранилище № ' || (:i + 1)
          WHEN '102' THEN 'Производственный цех № ' || (:i + 1) || ' АО "Краснодарский завод металлоконструкций"'
          WHEN '103' THEN 'Котельная № ' || (:i + 1)
          WHEN '270' THEN 'Гостиница "' || DECODE(MOD(:i, 5), 0, 'Кубань', 1, 'Екатеринодар', 2, 'Южная ночь',
                          3, 'Старый город', 'Турист') || '"'
          WHEN '501' THEN 'Кафе "' || DECODE(MOD(:i, 6), 0, 'Арарат', 1, 'Шашлычный двор', 2, 'Пельменная',
                          3, 'Кофейня', 4, 'Столовая № 5', 'Кубанское подворье') || '"'
          WHEN '502' THEN 'Мастерская бытового обслуживания № ' || (:i + 1)
          WHEN '272' THEN 'Многоквартирный жилой дом'
          WHEN '802' THEN 'Дом культуры № ' || (:i + 1)
          WHEN '611' THEN 'Автостанция № ' || (:i + 1)
          WHEN '612' THEN 'Автобусный парк № ' || (:i + 1)
          WHEN '281' THEN 'Административное здание № ' || (:i + 1)
          WHEN '131' THEN 'Автозаправочная станция № ' || (12 + :i) || ' ООО "АЗС-Юг"'
          WHEN '276' THEN 'Общежитие № ' || (:i + 1)
          ELSE o.OBJCT_NAME || ' № ' || (:i + 1)
        END,
        DECODE(MOD(o.OBJCT_COD + :i, 3), 0, 'Ковалев С.Н.', 1, 'Петренко А.В.', 'Шевченко О.И.'),
        o.RUKOV, o.TELEFON,
        o.NADZOR_GPN, o.NADZOR_GO, o.NADZOR_CHS, o.KVO,
        CASE WHEN MOD(:i * 25 + o.OBJCT_COD, 37) = 0 THEN 'Y' ELSE 'N' END,
        DATEADD(-(:i * 30 + o.OBJCT_COD) DAY TO o.DATE_CREAT), o.VEDOM, o.RANK, o.INN, o.SOBSTV, o.OWNER,
        o.VID_ORG, o.VID_OB, o.VID_ORGANIZ1,
        s.ADR_COD, s.NP_COD, CAST(MOD(o.OBJCT_COD * 13 + :i * 17, 180) + 1 AS VARCHAR(10)), NULL, NULL,
        o.ADMRN_COD, o.PCHCOD_RW, o.DIST_PCH, o.AREA, o.CREATE_YEAR, o.ETAG,
        o.OGNEST, o.GAZ, o.CHERDAK, o.PODVAL, o.ADPI, o.PKB, o.TIMBERLINE, o.SOST_PODV, o.SOVM_PODV,
        o.PODV_PER_SG, o.ETAG_PER_SG, o.TYP_KROVL, o.ELSHIT, o.INFSTROEN, o.INFORM, o.VID_PO, o.KATEG_GO,
        o.TERR_GO, o.CLASS_CHS, o.LUDI, o.DETI
    FROM OBJCT o
    JOIN NADR s ON s.ADMRN_COD = 123001
     AND s.UNI = MOD(o.OBJCT_COD * 7 + :i * 11, :streets) + 1
    WHERE o.ID_RAION = 123001 AND o.OBJCT_COD <= 25
    ORDER BY o.OBJCT_COD;
    i = i + 1;
  END
END^
SET TERM ; ^

/* Licences of expert and mounting organisations (loaded from the ministry's
   lists: department 0), independent fire-risk assessments and fire-safety
   declarations of the demonstration objects, and the school's passport. */
INSERT INTO OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, ADRES, VID_DEYAT, NAPRAVL_DEYAT, NOM_LIC, D_AKRED, SROK_AKRED, OSN_START)
VALUES (0, 1, '2310118845', 'ООО "Кубанский центр пожарного аудита"', 'г. Краснодар, ул. Красная, 122', 1,
    'Независимая оценка пожарного риска', '5-НОР/0127', '2012-04-16', 'бессрочно', 'Приказ № 214');
INSERT INTO OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, ADRES, VID_DEYAT, NAPRAVL_DEYAT, NOM_LIC, D_AKRED, SROK_AKRED, OSN_START)
VALUES (0, 2, '2309087312', 'ООО "Пожсервис-Юг"', 'г. Краснодар, ул. Северная, 310', 2,
    'Монтаж и обслуживание систем пожарной сигнализации', '5-Б/01346', '2011-09-20', 'бессрочно', 'Приказ № 388');
INSERT INTO OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, ADRES, VID_DEYAT, NAPRAVL_DEYAT, NOM_LIC, D_AKRED, SROK_AKRED, OSN_START)
VALUES (0, 3, '6164301122', 'ООО "Донэкспертиза"', 'г. Ростов-на-Дону, пр. Буденновский, 15', 1,
    'Независимая оценка пожарного риска', '5-НОР/0098', '2011-12-01', 'бессрочно', 'Приказ № 517');
INSERT INTO OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, ADRES, VID_DEYAT, NOM_LIC, D_AKRED, SROK_AKRED)
VALUES (0, 4, '7702123456', 'ЗАО "Спецмонтаж"', 'г. Москва, ул. Тверская, 7', 2, '8-Б/00421', '2010-06-11', 'бессрочно');
SET GENERATOR GEN_OB_ORG_LICENCE TO 4;

INSERT INTO OB_NOR (ID_RAION, UNI, OBJCT_COD, NOM, REGIST_NOM, REG_ZEMK, SROK_DEISTV, RESULT, INN, FIO_LIC, METHOD, FAM)
VALUES (123001, 1, 4, 1, '2-23-0041-2013', '2013-03-14', '2016-03-14', 1, '2310118845',
    'Гончаренко П.С., Лысенко А.В.', 1, 'Петренко А.В.');
INSERT INTO OB_NOR (ID_RAION, UNI, OBJCT_COD, NOM, REGIST_NOM, REG_ZEMK, SROK_DEISTV, RESULT, INN, FIO_LIC, METHOD, FAM)
VALUES (123001, 2, 11, 2, '2-23-0107-2014', '2014-02-03', '2017-02-03', 0, '6164301122',
    'Сидоренко В.П.', 2, 'Шевченко О.И.');
SET GENERATOR GEN_OB_NOR TO 2;

INSERT INTO OB_DECLAR (ID_RAION, UNI, OBJCT_COD, NOM, DAT_NOM, FIO_CREATE, SOST, DOP_INFO, FAM)
VALUES (123001, 1, 4, '03401000-ТР-00318', '2013-05-20 10:15:00', 'Главный инженер Сорокин Д.А.', 1, NULL, 'Петренко А.В.');
INSERT INTO OB_DECLAR (ID_RAION, UNI, OBJCT_COD, NOM, DAT_NOM, FIO_CREATE, SOST, DOP_INFO, FAM)
VALUES (123001, 2, 11, '03401000-ТР-00412', '2014-01-28 14:40:00', 'Инженер по охране труда Ткач Н.В.', 0,
    'Регистрация отменена в связи с реконструкцией', 'Шевченко О.И.');
SET GENERATOR GEN_OB_DECLAR TO 2;

INSERT INTO OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, ADRESURLICO, STATUS_OBJ, CAPITAL_OGRAGDEN,
    METAL_DOOR, PROTECTION_OBJ, VIDEO_OBJ, SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, SIGNALLING_POLICE, POLICE_BUTTON,
    SYSTEM_EVAC, TYPE_SYSTEM_EVAC, ALARM_IN_FIRE_STATION, SPOSOB_ALARM_IN_FIRE_STATION, KOLSRSYSPRZ_PR, KOLSRSYSPRZ_PRL,
    KOLSRSYSPRZ_BPR, KOLSRSYSPRZ_BPRL, KOLSRSYSPRZ_BPRZEMK, KOLSRSYSPRZ_BPRZEMKL, TEL_IN_FIRE_STATION, OUT_WATTER_SUPPLY,
    WATTER_SUPPLY, EVACUATION_WAY_STATE, RESPERATORY_APPRATUS, STRETCHER, DIST_PCH, PATIENTS, STAFFS, PRIM, FAM, DATE_SOOB)
VALUES (123001, 1, 1, '1721001', 16, 'Краснодарский край г. Краснодар 350015 ул. Северная 295',
    'находится в исправном состоянии', 'имеется', 'имеется', 'имеется', 'имеется', 'имеется', 'проводная', 'имеется',
    'имеется', 'имеется', 'проводная', 'имеется', 'беспроводной по радиоканалу ЗЕМК России', 2, 1, 0, 0, 3, 2,
    'имеется', 'имеется', 'имеется', 'соответствует', 'имеется', 'обеспечены не в полном объеме', 2.5, 820, 74,
    NULL, 'Петренко А.В.', '2014-03-01');
SET GENERATOR GEN_OB_PASPORT_OBJ TO 1;

/* Records the data-quality control finds ("Контроль ведения данных"):
   acts and prescriptions of last year without their inspection or with required fields
   empty, an object card repeating the school's code and one without a code,
   register entries sharing an INN and one nothing refers to; and a few
   remarks to the developers. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE act INTEGER;
  DECLARE predp INTEGER;
BEGIN
  act = GEN_ID(GEN_OB_ACT_ID, 1);
  INSERT INTO OB_ACT (ID_RAION, UNI, BLANC_NOM, NOM, NOM_GOD, DAT, FAM, UNI_PROVERKA, KOL_M, TIP_O, COD_IDENT, TYP_NADZOR)
  VALUES (123001, :act, 901, 901, EXTRACT(YEAR FROM DATEADD(-1 YEAR TO CURRENT_DATE) - 40), DATEADD(-1 YEAR TO CURRENT_DATE) - 40, 'Петренко А.В.', NULL, 2, 1, '1721001', 1);
  INSERT INTO ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, NAIMEN, COD_IDENT, FULL_NAME_DOC)
  VALUES (123001, GEN_ID(GEN_ACT_NAR, 1), :act, 1, 'Системы оповещения', 'Не обеспечена исправность системы оповещения',
      '1721001', 'п. 54 Правил противопожарного режима в РФ');
  INSERT INTO ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, NAIMEN, COD_IDENT, FULL_NAME_DOC)
  VALUES (123001, GEN_ID(GEN_ACT_NAR, 1), :act, 2, 'Пути эвакуации', 'Загромождены пути эвакуации', '1721001',
      'п. 27 Правил противопожарного режима в РФ');
  INSERT INTO OB_ACT (ID_RAION, UNI, BLANC_NOM, NOM, NOM_GOD, DAT, FAM, UNI_PROVERKA, KOL_M, TIP_O, COD_IDENT, TYP_NADZOR)
  VALUES (123001, GEN_ID(GEN_OB_ACT_ID, 1), 902, 902, EXTRACT(YEAR FROM DATEADD(-1 YEAR TO CURRENT_DATE) - 25), DATEADD(-1 YEAR TO CURRENT_DATE) - 25, 'Шевченко О.И.', NULL, 0, 1, '1711003', 2);
  INSERT INTO OB_ACT (ID_RAION, UNI, BLANC_NOM, NOM, NOM_GOD, DAT, FAM, UNI_PROVERKA, KOL_M, TIP_O, COD_IDENT, TYP_NADZOR)
  VALUES (123001, GEN_ID(GEN_OB_ACT_ID, 1), 903, 903, EXTRACT(YEAR FROM DATEADD(-1 YEAR TO CURRENT_DATE) - 12), DATEADD(-1 YEAR TO CURRENT_DATE) - 12, 'Петренко А.В.', 1, NULL, NULL, '1721001', 1);

  predp = GEN_ID(GEN_OB_PREDP_ID, 1);
  INSERT INTO OB_PREDP (ID_RAION, UNI, BLANC_NOM, NOM, NOM_GOD, DAT, FAM, UNI_PROVERKA, KOL_M, TIP_O, COD_IDENT, DAT_VIEP, TYP_NADZOR)
  VALUES (123001, :predp, 911, 911, EXTRACT(YEAR FROM DATEADD(-1 YEAR TO CURRENT_DATE) - 40), DATEADD(-1 YEAR TO CURRENT_DATE) - 40, 'Петренко А.В.', NULL, 3, 1, '1721001', CURRENT_DATE + 60, 1);
  INSERT INTO AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAIMEN)
  VALUES (123001, GEN_ID(GEN_PREDP, 1), :predp, 1, 'Восстановить систему оповещения');
  INSERT INTO AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAIMEN)
  VALUES (123001, GEN_ID(GEN_PREDP, 1), :predp, 2, 'Освободить пути эвакуации');
  INSERT INTO AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAIMEN)
  VALUES (123001, GEN_ID(GEN_PREDP, 1), :predp, 3, 'Провести проверку огнетушителей');
  INSERT INTO OB_PREDP (ID_RAION, UNI, BLANC_NOM, NOM, NOM_GOD, DAT, FAM, UNI_PROVERKA, KOL_M, TIP_O, COD_IDENT, DAT_VIEP, TYP_NADZOR)
  VALUES (123001, GEN_ID(GEN_OB_PREDP_ID, 1), 912, 912, EXTRACT(YEAR FROM DATEADD(-1 YEAR TO CURRENT_DATE) - 12), DATEADD(-1 YEAR TO CURRENT_DATE) - 12, 'Шевченко О.И.', 1, 1, 2, '1711003', NULL, 1);

  INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS)
  VALUES (123001, GEN_ID(GEN_OBJCT_ID, 1), '1721001', '1', 'Здание МБОУ СОШ № 47 (копия карточки)', 'Петренко А.В.',
      'Y', 'N', 'N');
  INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS)
  VALUES (123001, GEN_ID(GEN_OBJCT_ID, 1), NULL, 'Павильон (вид объекта не выбран)', 'Шевченко О.И.', 'Y', 'N', 'N');

  INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, INN, OGRN, POCHT_INDEX, NAME_GOROD, UR_ADR, NOM_DOM)
  VALUES (123001, GEN_ID(GEN_OB_ORGANIZ, 1), 'МБОУ СОШ № 47 (повторная запись)', 'МБОУ СОШ № 47', '2311047125',
      '1022301823455', '350015', 'г. Краснодар', 'ул. Северная', '295');
  INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, INN, OGRN, POCHT_INDEX, NAME_GOROD, UR_ADR, NOM_DOM)
  VALUES (123001, GEN_ID(GEN_OB_ORGANIZ, 1), 'Общество с ограниченной ответственностью "Ромашка"', 'ООО "Ромашка"',
      '2312999001', '1122312000001', '350020', 'г. Краснодар', 'ул. Красная', '12');

  INSERT INTO BUG_MESSAGE (ID_RAION, UNI, TYPE_MESSAGE, HEADMESSAGE, MYMESSAGE, FUN, DATA, ADMINISTR)
  VALUES (123001, GEN_ID(GENERATOR_BUG_MESSAGE_ID, 1), 3, 'Печать акта проверки',
      'При печати акта не подставляется должность руководителя объекта.', 'Петренко А.В.', CURRENT_DATE - 20, 1);
  INSERT INTO BUG_MESSAGE (ID_RAION, UNI, TYPE_MESSAGE, HEADMESSAGE, MYMESSAGE, FUN, DATA, ADMINISTR)
  VALUES (123001, GEN_ID(GENERATOR_BUG_MESSAGE_ID, 1), 1, 'Срок уплаты штрафа',
      'Просим выделять цветом постановления, срок уплаты по которым истек.', 'Шевченко О.И.', CURRENT_DATE - 9, 2);
  INSERT INTO BUG_MESSAGE (ID_RAION, UNI, TYPE_MESSAGE, HEADMESSAGE, MYMESSAGE, FUN, DATA, ADMINISTR)
  VALUES (123001, GEN_ID(GENERATOR_BUG_MESSAGE_ID, 1), 5, 'Поиск в реестре ЮЛ',
      'Хотелось бы искать организацию по части наименования.', 'Ковалев С.Н.', CURRENT_DATE - 2, 1);
END^
SET TERM ; ^

/* An organisation register worth cleaning ("Оптимизация БД"): two activity codes
   with the organisation type they imply, an empty register row, a legal entity
   struck off four years ago and an entrepreneur who stopped five years ago, neither
   named by anything, and an untyped cafe whose activity code gives its type. */
INSERT INTO OKVED (ID, COD, NAME, COD_TIP) VALUES (990101, '55.30', 'Деятельность ресторанов и кафе', 19);
INSERT INTO OKVED (ID, COD, NAME, COD_TIP) VALUES (990102, '80.21.2', 'Среднее (полное) общее образование', 14);
INSERT INTO OB_ORGANIZ (ID_RAION, COD) VALUES (123001, GEN_ID(GEN_OB_ORGANIZ, 1));
INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, INN, VID, SOST, DATE_INPUT_ABOUT_SOST)
VALUES (123001, GEN_ID(GEN_OB_ORGANIZ, 1), 'Общество с ограниченной ответственностью "Старый склад"',
    'ООО "Старый склад"', '2312999002', 4, 'Исключен из ЕГРЮЛ', DATEADD(-4 YEAR TO CURRENT_DATE));
INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, SOST, DATE_INPUT_ABOUT_SOST)
VALUES (123001, GEN_ID(GEN_OB_ORGANIZ, 1), 'Индивидуальный предприниматель Сидоренко Иван Петрович',
    '231299900310', 6, 'Деятельность прекратило', DATEADD(-5 YEAR TO CURRENT_DATE));
INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, INN, OKVAD, MAIN_VID_DEYAT)
VALUES (123001, GEN_ID(GEN_OB_ORGANIZ, 1), 'Общество с ограниченной ответственностью "Кофейня у парка"',
    'ООО "Кофейня у парка"', '2312999004', '55.30', 'Деятельность ресторанов и кафе');
INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, NADZOR_GPN, NADZOR_GO, NADZOR_CHS, INN)
VALUES (123001, GEN_ID(GEN_OBJCT_ID, 1), '501' || GEN_ID(GEN_OBJCT, 1), 'Кафе "Кофейня у парка"', 'Петренко А.В.',
    'Y', 'N', 'N', '2312999004');
/* Complex-safety passports of every register workbook, with the faults the
   statistics count: a kindergarten and a second school building (book 3),
   a care home (book 1), the hospital (book 2), the house of culture (book 4)
   and the shopping centre (book 5). */
INSERT INTO OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, STATUS_OBJ, CAPITAL_OGRAGDEN, METAL_DOOR,
    PROTECTION_OBJ, VIDEO_OBJ, SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, SIGNALLING_POLICE, POLICE_BUTTON, SYSTEM_EVAC,
    TYPE_SYSTEM_EVAC, ALARM_IN_FIRE_STATION, SPOSOB_ALARM_IN_FIRE_STATION, KOLSRSYSPRZ_PR, KOLSRSYSPRZ_PRL,
    TEL_IN_FIRE_STATION, OUT_WATTER_SUPPLY, WATTER_SUPPLY, EVACUATION_WAY_STATE, RESPERATORY_APPRATUS, STRETCHER,
    DIST_PCH, PATIENTS, STAFFS, FAM)
VALUES (123001, 2, 3, '1711003', 15, 'нуждается в реконструкции', 'имеется', 'имеется', 'отсутствует', 'имеется',
    'неисправна', 'проводная', 'имеется', 'имеется', 'имеется', 'проводная', 'имеется', 'проводной', 1, 1,
    'имеется', 'имеется', 'неисправно', 'соответствует', 'имеется', 'имеется', 3.4, 240, 38, 'Шевченко О.И.');
INSERT INTO OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, STATUS_OBJ, CAPITAL_OGRAGDEN, METAL_DOOR,
    PROTECTION_OBJ, VIDEO_OBJ, SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, SIGNALLING_POLICE, POLICE_BUTTON, SYSTEM_EVAC,
    TYPE_SYSTEM_EVAC, ALARM_IN_FIRE_STATION, SPOSOB_ALARM_IN_FIRE_STATION, KOLSRSYSPRZ_BPRZEMK, KOLSRSYSPRZ_BPRZEMKL,
    TEL_IN_FIRE_STATION, OUT_WATTER_SUPPLY, WATTER_SUPPLY, EVACUATION_WAY_STATE, RESPERATORY_APPRATUS, STRETCHER,
    DIST_PCH, PATIENTS, STAFFS, FAM)
VALUES (123001, 3, 6, '2271006', 2, 'признано ветхим', 'отсутствует', 'имеется', 'имеется', 'отсутствует',
    'имеется', 'беспроводная по радиоканалу ЗЕМК России', 'неисправно', 'имеется', 'имеется',
    'беспроводная по радиоканалу ЗЕМК России', 'неисправен', 'беспроводной по радиоканалу ЗЕМК России', 4, 3,
    'имеется', 'отсутствует', 'имеется', 'соответствует', 'обеспечены не в полном объеме', 'отсутствует', 5.75, 310,
    96, 'Шевченко О.И.');
INSERT INTO OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, STATUS_OBJ, CAPITAL_OGRAGDEN, METAL_DOOR,
    PROTECTION_OBJ, VIDEO_OBJ, SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, SIGNALLING_POLICE, POLICE_BUTTON, SYSTEM_EVAC,
    TYPE_SYSTEM_EVAC, ALARM_IN_FIRE_STATION, SPOSOB_ALARM_IN_FIRE_STATION, KOLSRSYSPRZ_PR, KOLSRSYSPRZ_PRL,
    TEL_IN_FIRE_STATION, OUT_WATTER_SUPPLY, WATTER_SUPPLY, EVACUATION_WAY_STATE, RESPERATORY_APPRATUS, STRETCHER,
    DIST_PCH, PATIENTS, STAFFS, FAM)
VALUES (123001, 4, 4, '2301004', 8, 'находится в исправном состоянии', 'имеется', 'имеется', 'имеется', 'имеется',
    'имеется', 'проводная', 'имеется', 'отсутствует', 'неисправна', 'проводная', 'имеется', 'проводной', 6, 2,
    'неисправна', 'имеется', 'имеется', 'соответствует', 'имеется', 'обеспечены не в полном объеме', 1.2, 450, 210,
    'Петренко А.В.');
INSERT INTO OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, STATUS_OBJ, CAPITAL_OGRAGDEN, METAL_DOOR,
    PROTECTION_OBJ, VIDEO_OBJ, SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, SIGNALLING_POLICE, POLICE_BUTTON, SYSTEM_EVAC,
    TYPE_SYSTEM_EVAC, ALARM_IN_FIRE_STATION, SPOSOB_ALARM_IN_FIRE_STATION, TEL_IN_FIRE_STATION, OUT_WATTER_SUPPLY,
    WATTER_SUPPLY, EVACUATION_WAY_STATE, RESPERATORY_APPRATUS, STRETCHER, DIST_PCH, PATIENTS, STAFFS, FAM)
VALUES (123001, 5, 19, '8021019', 23, 'находится в аварийном состоянии', 'имеется', 'отсутствует', 'отсутствует',
    'отсутствует', 'отсутствует', ' ', 'отсутствует', 'отсутствует', 'имеется', 'проводная', 'отсутствует', ' ',
    'отсутствует', 'неисправно', 'отсутствует', 'не соответствует', 'отсутствует', 'отсутствует', 12.5, 150, 12,
    'Шевченко О.И.');
INSERT INTO OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, STATUS_OBJ, CAPITAL_OGRAGDEN, METAL_DOOR,
    PROTECTION_OBJ, VIDEO_OBJ, SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, SIGNALLING_POLICE, POLICE_BUTTON, SYSTEM_EVAC,
    TYPE_SYSTEM_EVAC, ALARM_IN_FIRE_STATION, SPOSOB_ALARM_IN_FIRE_STATION, KOLSRSYSPRZ_BPR, KOLSRSYSPRZ_BPRL,
    TEL_IN_FIRE_STATION, OUT_WATTER_SUPPLY, WATTER_SUPPLY, EVACUATION_WAY_STATE, RESPERATORY_APPRATUS, STRETCHER,
    DIST_PCH, PATIENTS, STAFFS, FAM)
VALUES (123001, 6, 7, '4011007', 24, 'находится в исправном состоянии', 'отсутствует', 'имеется', 'имеется',
    'имеется', 'имеется', 'беспроводная', 'имеется', 'имеется', 'неисправна', 'беспроводная', 'имеется',
    'беспроводной', 9, 5, 'неисправна', 'имеется', 'имеется', 'не соответствует', 'имеется', 'имеется', 0.8, 1500,
    120, 'Ковалев С.Н.');
INSERT INTO OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, STATUS_OBJ, CAPITAL_OGRAGDEN, METAL_DOOR,
    PROTECTION_OBJ, VIDEO_OBJ, SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, SIGNALLING_POLICE, POLICE_BUTTON, SYSTEM_EVAC,
    TYPE_SYSTEM_EVAC, ALARM_IN_FIRE_STATION, SPOSOB_ALARM_IN_FIRE_STATION, TEL_IN_FIRE_STATION, OUT_WATTER_SUPPLY,
    WATTER_SUPPLY, EVACUATION_WAY_STATE, RESPERATORY_APPRATUS, STRETCHER, DIST_PCH, PATIENTS, STAFFS, FAM)
VALUES (123001, 7, 2, '1721002', 16, 'находится в исправном состоянии', 'имеется', 'имеется', 'имеется', 'имеется',
    'имеется', 'проводная', 'имеется', 'неисправна', 'имеется', 'проводная', 'имеется', 'проводной', 'имеется',
    'имеется', 'имеется', 'соответствует', 'имеется', 'имеется', 2.5, 310, 28, 'Петренко А.В.');
SET GENERATOR GEN_OB_PASPORT_OBJ TO 7;
