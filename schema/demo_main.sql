/*
  KESTOR — demonstration data of the main database.

  Runs after main.sql on a fresh database and fills one city department,
  "ОНДиПР по г. Краснодару" (code 123001: subject 1, region 23, number 001),
  with its settings, four inspectors, the reference tables the program opens
  at start and in its windows, settlements and streets, organisations and
  supervised objects. No inspections or documents: the journals start empty.

  Logins (password, matched without regard to letter case):
    admin  Ковалев С.Н.   administrator
    1111   Петренко А.В.  inspector
    2222   Шевченко О.И.  inspector
    3333   Дьяченко И.П.  dismissed

  The rows that main.sql already inserts (NASTR, VEXO_SETTINGS, the base
  organisation COD 0, AGS_MESSAGE_TYPE, AGS_AGIT) are not repeated here.
  Every generator of a filled table is set to the last value used.
*/

SET SQL DIALECT 3;

/* ==========================================================================
   1. Department, region, territorial body, inspectors, statistics day
   ========================================================================== */

INSERT INTO REGINA (CODE, NAME) VALUES ('01', 'Республика Адыгея (Адыгея)');
INSERT INTO REGINA (CODE, NAME) VALUES ('23', 'Краснодарский край');
INSERT INTO REGINA (CODE, NAME) VALUES ('26', 'Ставропольский край');
INSERT INTO REGINA (CODE, NAME) VALUES ('30', 'Астраханская область');
INSERT INTO REGINA (CODE, NAME) VALUES ('34', 'Волгоградская область');
INSERT INTO REGINA (CODE, NAME) VALUES ('61', 'Ростовская область');
INSERT INTO REGINA (CODE, NAME) VALUES ('77', 'г. Москва');

/* NAME is the full name, FULL_NAME the short one shown at login. */
INSERT INTO DISP_RAION (COD, NAME, FULL_NAME, SHORT_NAME, FIO_NACH, ADRES, TEL, PATH, HELPLINE,
    INSPEK_ALL, INSPEK_NEKOMPLEKT, KND_NAMENKALTUR, OKATO, TIP_BD, MODE_WORK, TIP_NUMERIC,
    TIP_NUMERIC_DAP, COD_PREDOK, VERSION)
VALUES (123001,
    'Отдел надзорной деятельности и профилактической работы по г. Краснодару управления надзорной деятельности и профилактической работы Главного управления ЗЕМК России по Краснодарскому краю',
    'ОНДиПР по г. Краснодару', 'Краснодарский городской',
    'Бондаренко Виктор Александрович', '350063, г. Краснодар, ул. Рашпилевская, д. 56',
    '(861) 262-45-18', 'ond.krasnodar@zemk23.ru', '(861) 262-99-01',
    12, 1, '23-1-1-', '03701000', 1, 2, 1,
    1, NULL, 'v14.04(30):29');

INSERT INTO NASTR_ORGAN_ZEMK (ID_RAION_SOCR, NAME, ADRES, TEL, FAX, MAIL, FIO, DOLG, ZVAN)
VALUES ('123', 'Главное управление ЗЕМК России по Краснодарскому краю',
    '350000, г. Краснодар, ул. Красная, д. 180', '(861) 268-10-00', '(861) 268-10-01', 'info@zemk23.ru',
    'Мельник Александр Васильевич', 'Начальник Главного управления', 'генерал-майор внутренней службы');

/* Inspectors: the password is part of the key; TMP is the short name. */
INSERT INTO FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, ZVAN, STATUS, TEL, SUPER, PODPIS, UVOLEN, PRIM, TMP)
VALUES (123001, 'admin', 'Ковалев', 'Сергей', 'Николаевич', 'Заместитель начальника отдела',
    'подполковник внутренней службы', 'Заместитель главного государственного инспектора г. Краснодара по пожарному надзору',
    '(861) 262-45-20', 'Y', 'Y', 'N', 'Администратор базы данных отдела', 'Ковалев С.Н.');
INSERT INTO FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, ZVAN, STATUS, TEL, SUPER, PODPIS, UVOLEN, PRIM, TMP)
VALUES (123001, '1111', 'Петренко', 'Андрей', 'Викторович', 'Старший инспектор',
    'майор внутренней службы', 'Государственный инспектор г. Краснодара по пожарному надзору',
    '(861) 262-45-22', 'N', 'Y', 'N', NULL, 'Петренко А.В.');
INSERT INTO FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, ZVAN, STATUS, TEL, SUPER, PODPIS, UVOLEN, PRIM, TMP)
VALUES (123001, '2222', 'Шевченко', 'Ольга', 'Игоревна', 'Инспектор',
    'капитан внутренней службы', 'Государственный инспектор г. Краснодара по пожарному надзору',
    '(861) 262-45-23', 'N', 'N', 'N', NULL, 'Шевченко О.И.');
INSERT INTO FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, ZVAN, STATUS, TEL, SUPER, PODPIS, UVOLEN, PRIM, TMP)
VALUES (123001, '3333', 'Дьяченко', 'Игорь', 'Павлович', 'Инспектор',
    'старший лейтенант внутренней службы', 'Государственный инспектор г. Краснодара по пожарному надзору',
    NULL, 'N', 'N', 'Y', 'Уволен 30.12.2013', 'Дьяченко И.П.');

/* The first statistics day (made by the schema) already marked as checked
   (AGS_COUNT row 2), so the first start does not offer the data-quality control. */
INSERT INTO AGS_COUNT (ID, ORG, ORG_LIC) VALUES (2, 1, NULL);

/* Object counts of the department: entered figures; the counted (*_KND)
   figures are recomputed from the objects at the end of this script. */
INSERT INTO OB_NEED_DATA (ID_RAION, UNI, OBJ_EDUC, OBJ_EDUC_KND, OBJ_HEALTH, OBJ_HEALTH_KND, OBJ_DEF,
    OBJ_DEF_KND, OBJ_HOSPICE, OBJ_HOSPICE_KND, OBJ_ALL, OBJ_ALL_KND)
VALUES (123001, 1, 486, 0, 312, 0, 41, 0, 37, 0, 21450, 0);

/* ==========================================================================
   2. Reference tables
   ========================================================================== */

INSERT INTO AGS_TYP_NADZOR (UNICOD, NAME) VALUES (1, 'ГПН');
INSERT INTO AGS_TYP_NADZOR (UNICOD, NAME) VALUES (2, 'ГНГО');
INSERT INTO AGS_TYP_NADZOR (UNICOD, NAME) VALUES (3, 'ГНЗНТЧС');

/* Code lists. COD 1 planned and COD 2 unscheduled inspection kinds, COD 3
   the fire inquiry; FILTER_STR 'PREDP' and NAME1 group the inspection kinds
   in menus; SRT orders the unscheduled kinds in the inspection card. */
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (1, 1, 'PREDP', 'Плановая', 'Плановая',
    'Плановая проверка, проводимая в соответствии с ежегодным планом проведения плановых проверок', 1);
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (2, 2, 'PREDP', 'Внеплановая', 'Внеплановая по контролю исполнения предписания',
    'Внеплановая проверка в связи с истечением срока исполнения ранее выданного предписания об устранении выявленного нарушения обязательных требований', 2);
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (3, 2, 'PREDP', 'Внеплановая', 'По обращению о возникновении угрозы причинения вреда',
    'Внеплановая проверка на основании поступивших обращений и заявлений граждан, юридических лиц, индивидуальных предпринимателей, информации от органов государственной власти, органов местного самоуправления, из средств массовой информации о возникновении угрозы причинения вреда жизни, здоровью граждан, имуществу, а также угрозы чрезвычайных ситуаций природного и техногенного характера', 3);
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (4, 2, 'PREDP', 'Внеплановая', 'По факту причинения вреда',
    'Внеплановая проверка на основании поступивших обращений и информации о причинении вреда жизни, здоровью граждан, имуществу, о возникновении чрезвычайных ситуаций природного и техногенного характера', 4);
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (24, 2, 'PREDP', 'Внеплановая', 'По распоряжению руководителя органа надзора',
    'Внеплановая проверка на основании приказа (распоряжения) руководителя органа государственного надзора, изданного в соответствии с поручением Президента Российской Федерации или Правительства Российской Федерации', 5);
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (33, 2, 'PREDP', 'Внеплановая', 'По требованию прокурора',
    'Внеплановая проверка на основании требования прокурора о проведении проверки в рамках надзора за исполнением законов по поступившим в органы прокуратуры материалам и обращениям', 6);
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (34, 2, 'PREDP', 'Внеплановая', 'По заявлению юридического лица (ИП)',
    'Внеплановая проверка по заявлению юридического лица или индивидуального предпринимателя о проведении проверки соответствия объекта защиты обязательным требованиям', 7);
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (35, 2, 'PREDP', 'Внеплановая', 'По поручению органа власти в области ГО и ЧС',
    'Внеплановая проверка выполнения мероприятий гражданской обороны и защиты от чрезвычайных ситуаций по поручению органа государственной власти', 8);
INSERT INTO MASTER (UNICOD, COD, FILTER_STR, NAME1, NAME2, NAME3, SRT) VALUES (8, 3, 'PREDP', 'Проверка по пожару', 'По пожару',
    'Проверка по факту пожара (дознание, установление причины пожара)', 9);
/* COD 5: kinds of administrative cases. */
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (9, 5, 'Возбуждено должностным лицом органа надзора', 1);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (16, 5, 'Возбуждено по материалам органов внутренних дел', 2);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (10, 5, 'Протокол направлен на рассмотрение в суд', 3);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (11, 5, 'Материалы направлены по подведомственности', 4);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (12, 5, 'Матералы на рассмотр. в суд', 5);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (13, 5, 'Постановление иного органа надзора (контроля)', 6);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (14, 5, 'Постановление прокурора о возбуждении дела', 7);
/* COD 6 cancellation and COD 8 extension of an inspection. */
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (40, 6, 'Отмена: ликвидация юридического лица (прекращение деятельности ИП)', 1);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (41, 6, 'Отмена: объект выведен из эксплуатации', 2);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (42, 6, 'Отмена: отказ органа прокуратуры в согласовании', 3);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (45, 8, 'Продление: проведение специальных исследований и экспертиз', 1);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (46, 8, 'Продление: по мотивированному предложению должностного лица', 2);
/* COD 7: kinds of prescriptions (22 is given to a new prescription). */
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (22, 7, 'Об устранении нарушений обязательных требований', 1);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (23, 7, 'О проведении мероприятий по предотвращению угрозы', 2);
INSERT INTO MASTER (UNICOD, COD, NAME2, SRT) VALUES (25, 7, 'Повторное (по результатам контроля исполнения)', 3);

/* Object kinds: groups (PARENT 0) and their kinds with three-digit codes.
   Groups 13, 17, 18, 21, 63 and 64 hold one kind each. */
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (1, 0, 'Объекты промышленного назначения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (101, 1, 'Производственные здания и сооружения категорий А и Б по взрывопожарной опасности');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (102, 1, 'Производственные здания и сооружения категорий В, Г и Д по пожарной опасности');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (103, 1, 'Объекты энергетики (котельные, трансформаторные подстанции)');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (2, 0, 'Складские объекты');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (201, 2, 'Складские здания и сооружения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (202, 2, 'Холодильники и овощехранилища');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (3, 0, 'Объекты хранения нефтепродуктов и газа');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (301, 3, 'Нефтебазы и склады нефтепродуктов');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (302, 3, 'Газонаполнительные станции и пункты');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (4, 0, 'Объекты торговли');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (401, 4, 'Торговые центры и комплексы');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (402, 4, 'Магазины');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (403, 4, 'Рынки и ярмарки');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (5, 0, 'Объекты общественного питания и бытового обслуживания');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (501, 5, 'Предприятия общественного питания (рестораны, кафе, столовые)');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (502, 5, 'Предприятия бытового обслуживания населения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (7, 0, 'Объекты здравоохранения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (230, 7, 'Больницы и стационары');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (231, 7, 'Поликлиники и амбулатории');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (232, 7, 'Родильные дома и перинатальные центры');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (233, 7, 'Санатории и профилактории');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (234, 7, 'Аптечные организации');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (235, 7, 'Станции скорой медицинской помощи');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (8, 0, 'Объекты культуры, спорта и массового пребывания людей');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (801, 8, 'Театры, кинотеатры, концертные залы');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (802, 8, 'Клубы и дома культуры');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (803, 8, 'Спортивные сооружения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (804, 8, 'Музеи, выставочные залы, библиотеки');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (805, 8, 'Культовые сооружения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (9, 0, 'Объекты образования');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (171, 9, 'Дошкольные образовательные организации');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (172, 9, 'Общеобразовательные организации (школы, гимназии, лицеи)');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (173, 9, 'Профессиональные образовательные организации');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (174, 9, 'Образовательные организации высшего образования');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (175, 9, 'Организации дополнительного образования детей');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (191, 9, 'Детские оздоровительные лагеря');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (10, 0, 'Административные и офисные здания');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (281, 10, 'Здания органов государственной власти и местного самоуправления');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (282, 10, 'Офисные здания и бизнес-центры');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (283, 10, 'Здания кредитных организаций');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (11, 0, 'Объекты социальной защиты населения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (227, 11, 'Дома-интернаты для престарелых и инвалидов');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (228, 11, 'Детские дома и социальные приюты');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (229, 11, 'Центры социального обслуживания населения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (12, 0, 'Строящиеся (реконструируемые) объекты');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (410, 12, 'Строящиеся здания и сооружения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (411, 12, 'Реконструируемые здания и сооружения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (13, 0, 'Автозаправочные станции');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (131, 13, 'Автозаправочные станции и комплексы');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (14, 0, 'Объекты временного проживания');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (270, 14, 'Гостиницы, мотели, хостелы');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (276, 14, 'Общежития');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (15, 0, 'Жилые здания');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (272, 15, 'Многоквартирные жилые дома');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (274, 15, 'Частный жилой сектор');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (275, 15, 'Прочие здания жилого назначения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (16, 0, 'Объекты сельскохозяйственного производства');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (161, 16, 'Животноводческие и птицеводческие комплексы');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (162, 16, 'Зернохранилища и элеваторы');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (17, 0, 'Садоводческие и дачные объединения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (461, 17, 'Садоводческие, огороднические и дачные некоммерческие объединения');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (18, 0, 'Объекты лесного хозяйства');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (481, 18, 'Лесопильные и деревообрабатывающие производства');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (21, 0, 'Гаражи и стоянки автотранспорта');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (264, 21, 'Гаражи, стоянки и паркинги');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (61, 0, 'Объекты автомобильного транспорта');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (611, 61, 'Автовокзалы и автостанции');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (612, 61, 'Автотранспортные предприятия и автобусные парки');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (62, 0, 'Объекты железнодорожного транспорта');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (621, 62, 'Железнодорожные вокзалы и станции');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (622, 62, 'Депо подвижного состава');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (63, 0, 'Объекты воздушного транспорта');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (631, 63, 'Аэропорты и аэровокзальные комплексы');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (64, 0, 'Объекты водного транспорта');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (641, 64, 'Речные порты и причалы');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (65, 0, 'Объекты городского электрического транспорта');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (651, 65, 'Трамвайные и троллейбусные депо');
INSERT INTO AGS_OB (COD, PARENT, NAME) VALUES (652, 65, 'Тяговые подстанции');

/* Kind groups with the period of planned inspections, in years. */
INSERT INTO AGS_VAG (COD, NAME, PERIOD) SELECT COD, NAME,
    CASE WHEN COD IN (7, 9, 11) THEN 2 WHEN COD IN (15, 16, 17, 18) THEN 5 ELSE 3 END
  FROM AGS_OB WHERE PARENT = 0;

/* Classes of functional fire hazard. */
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (1, 'Ф1.1', 'Здания дошкольных образовательных организаций, специализированных домов престарелых и инвалидов (неквартирные), больницы, спальные корпуса образовательных организаций с наличием интерната и детских организаций');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (2, 'Ф1.2', 'Гостиницы, общежития, спальные корпуса санаториев и домов отдыха общего типа, кемпингов, мотелей и пансионатов');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (3, 'Ф1.3', 'Многоквартирные жилые дома');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (4, 'Ф1.4', 'Одноквартирные жилые дома, в том числе блокированные');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (5, 'Ф2.1', 'Театры, кинотеатры, концертные залы, клубы, цирки, спортивные сооружения с трибунами, библиотеки и другие учреждения с расчетным числом посадочных мест для посетителей в закрытых помещениях');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (6, 'Ф2.2', 'Музеи, выставки, танцевальные залы и другие подобные учреждения в закрытых помещениях');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (7, 'Ф2.3', 'Здания учреждений, указанных в классе Ф2.1, на открытом воздухе');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (8, 'Ф2.4', 'Здания учреждений, указанных в классе Ф2.2, на открытом воздухе');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (9, 'Ф3.1', 'Здания организаций торговли');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (10, 'Ф3.2', 'Здания организаций общественного питания');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (11, 'Ф3.3', 'Вокзалы');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (12, 'Ф3.4', 'Поликлиники и амбулатории');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (13, 'Ф3.5', 'Помещения для посетителей организаций бытового и коммунального обслуживания с нерасчетным числом посадочных мест для посетителей');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (14, 'Ф3.6', 'Физкультурно-оздоровительные комплексы и спортивно-тренировочные учреждения с помещениями без трибун для зрителей, бытовые помещения, бани');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (15, 'Ф4.1', 'Здания общеобразовательных организаций, организаций дополнительного образования детей, профессиональных образовательных организаций');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (16, 'Ф4.2', 'Здания образовательных организаций высшего образования, организаций дополнительного профессионального образования');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (17, 'Ф4.3', 'Здания органов управления учреждений, проектно-конструкторских организаций, информационных и редакционно-издательских организаций, научных организаций, банков, контор, офисов');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (18, 'Ф4.4', 'Здания пожарных депо');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (19, 'Ф5.1', 'Производственные здания, сооружения, производственные и лабораторные помещения, мастерские');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (20, 'Ф5.2', 'Складские здания, сооружения, стоянки для автомобилей без технического обслуживания и ремонта, книгохранилища, архивы, складские помещения');
INSERT INTO AGS_VED (COD, NAME, NAME1) VALUES (21, 'Ф5.3', 'Здания сельскохозяйственного назначения');

/* Forms of ownership (16: private, an object may then have no INN). */
INSERT INTO AGS_SOB (COD, NAME) VALUES (12, 'Федеральная собственность');
INSERT INTO AGS_SOB (COD, NAME) VALUES (13, 'Собственность субъекта Российской Федерации');
INSERT INTO AGS_SOB (COD, NAME) VALUES (14, 'Муниципальная собственность');
INSERT INTO AGS_SOB (COD, NAME) VALUES (16, 'Частная собственность');
INSERT INTO AGS_SOB (COD, NAME) VALUES (17, 'Смешанная российская собственность');
INSERT INTO AGS_SOB (COD, NAME) VALUES (19, 'Собственность общественных и религиозных организаций (объединений)');

/* Property relation of an object. */
INSERT INTO AGS_OWNER (COD, NAME, NAME1) VALUES (1, 'Собственник', 'Объект принадлежит организации (гражданину) на праве собственности');
INSERT INTO AGS_OWNER (COD, NAME, NAME1) VALUES (2, 'Арендатор', 'Объект используется на основании договора аренды');
INSERT INTO AGS_OWNER (COD, NAME, NAME1) VALUES (3, 'Оперативное управление', 'Объект закреплен за учреждением на праве оперативного управления');
INSERT INTO AGS_OWNER (COD, NAME, NAME1) VALUES (4, 'Хозяйственное ведение', 'Объект закреплен за унитарным предприятием на праве хозяйственного ведения');
INSERT INTO AGS_OWNER (COD, NAME, NAME1) VALUES (5, 'Безвозмездное пользование', 'Объект используется на основании договора безвозмездного пользования');
INSERT INTO AGS_OWNER (COD, NAME, NAME1) VALUES (6, 'Управление', 'Многоквартирный дом находится в управлении организации по договору управления');

/* Kinds of entrepreneurship (ID 3, 4) and organisational-legal forms (ID 5 and above). */
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (1, 'Субъект малого предпринимательства', 3);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (2, 'Субъект среднего предпринимательства', 3);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (3, 'Не является субъектом малого и среднего предпринимательства', 4);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (10, 'Общество с ограниченной ответственностью', 5);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (11, 'Акционерное общество', 6);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (12, 'Публичное акционерное общество', 7);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (13, 'Закрытое акционерное общество', 8);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (14, 'Федеральное государственное бюджетное учреждение', 9);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (15, 'Государственное бюджетное учреждение субъекта Российской Федерации', 10);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (16, 'Государственное казенное учреждение субъекта Российской Федерации', 11);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (17, 'Муниципальное бюджетное учреждение', 12);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (18, 'Муниципальное автономное учреждение', 13);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (19, 'Муниципальное казенное учреждение', 14);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (20, 'Муниципальное унитарное предприятие', 15);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (21, 'Товарищество собственников жилья', 16);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (22, 'Индивидуальный предприниматель', 17);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (23, 'Садоводческое некоммерческое товарищество', 18);
INSERT INTO AGS_VID_OB (COD, NAME, ID) VALUES (24, 'Религиозная организация', 19);

/* Organisation kinds (4..6) and types. ID orders the type lists; the row
   with the lowest ID (17) heads them and stands for "no type filter" in the
   search boxes. The object card offers 17, 34, 35, 7, 8, 9; the register of
   organisations offers 7..10 and 14..32 (by economic activity). */
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (4, 'ЮЛ', 'Юридическое лицо', 1);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (5, 'ОП ЮЛ', 'Обособленное подразделение (филиал, представительство) юридического лица', 2);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (6, 'ИП', 'Индивидуальный предприниматель', 3);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (17, 'Юридические лица и индивидуальные предприниматели', 'Организации, не являющиеся органами государственной власти и местного самоуправления', 0);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (7, 'Федеральные органы исполнительной власти', NULL, 1);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (8, 'Органы исполнительной власти субъекта Российской Федерации', NULL, 2);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (9, 'Органы местного самоуправления', NULL, 3);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (10, 'Государственные и муниципальные учреждения', NULL, 4);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (14, 'Образовательные организации', NULL, 5);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (15, 'Медицинские организации', NULL, 6);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (16, 'Организации социального обслуживания', NULL, 7);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (18, 'Организации торговли', NULL, 8);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (19, 'Организации общественного питания и бытового обслуживания', NULL, 9);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (20, 'Промышленные организации', NULL, 10);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (21, 'Транспортные организации', NULL, 11);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (22, 'Сельскохозяйственные организации', NULL, 12);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (23, 'Организации гостиничного хозяйства', NULL, 13);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (24, 'Организации культуры, спорта и досуга', NULL, 14);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (25, 'Строительные организации', NULL, 15);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (26, 'Организации жилищно-коммунального хозяйства', NULL, 16);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (27, 'Складские и логистические организации', NULL, 17);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (28, 'Финансовые и страховые организации', NULL, 18);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (29, 'Прочие организации', NULL, 19);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (33, 'Граждане (частный жилой сектор)', NULL, 20);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (34, 'Садоводческие, огороднические и дачные некоммерческие объединения', NULL, 21);
INSERT INTO AGS_ORGANIZ (COD, NAME, DESCRIP, ID) VALUES (35, 'Управляющие организации жилищного фонда (УК, ТСЖ, ЖСК)', NULL, 22);

/* Building construction, roof, state of the basement. */
INSERT INTO AGS_ELSHIT (COD, NAME) VALUES (1, 'Кирпичное');
INSERT INTO AGS_ELSHIT (COD, NAME) VALUES (2, 'Крупнопанельное');
INSERT INTO AGS_ELSHIT (COD, NAME) VALUES (3, 'Монолитное железобетонное');
INSERT INTO AGS_ELSHIT (COD, NAME) VALUES (4, 'Деревянное');
INSERT INTO AGS_ELSHIT (COD, NAME) VALUES (5, 'Металлокаркасное (быстровозводимое)');
INSERT INTO AGS_ELSHIT (COD, NAME) VALUES (6, 'Смешанной конструкции');

INSERT INTO AGS_TYP_KROVLY (COD, NAME) VALUES (1, 'Плоская мягкая (рулонная)');
INSERT INTO AGS_TYP_KROVLY (COD, NAME) VALUES (2, 'Скатная из металлочерепицы');
INSERT INTO AGS_TYP_KROVLY (COD, NAME) VALUES (3, 'Скатная шиферная');
INSERT INTO AGS_TYP_KROVLY (COD, NAME) VALUES (4, 'Скатная из профилированного листа');
INSERT INTO AGS_TYP_KROVLY (COD, NAME) VALUES (5, 'Черепичная');
INSERT INTO AGS_TYP_KROVLY (COD, NAME) VALUES (6, 'Плоская эксплуатируемая');

INSERT INTO AGS_SOST_PODV (COD, NAME) VALUES (1, 'Закрыт, доступ посторонних исключен');
INSERT INTO AGS_SOST_PODV (COD, NAME) VALUES (2, 'Открыт');
INSERT INTO AGS_SOST_PODV (COD, NAME) VALUES (3, 'Захламлен');
INSERT INTO AGS_SOST_PODV (COD, NAME) VALUES (4, 'Используется под склад');
INSERT INTO AGS_SOST_PODV (COD, NAME) VALUES (5, 'Используется под технические помещения');
INSERT INTO AGS_SOST_PODV (COD, NAME) VALUES (6, 'Затоплен');

/* Articles of the code of administrative offences. KEM_RASM: 'g' heard by
   the inspectorate, 'o' by a court; ENABLE_PROT 'PR': a protocol may be drawn
   up; an upper bound of 2 marks "twice the unpaid fine". COD 34..38 are the
   decisions on appeals. */
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (1, 1, 2004, '20.4 ч.1', 'Нарушение требований пожарной безопасности',
    'Нарушение требований пожарной безопасности, за исключением случаев, предусмотренных статьями 8.32 и 11.16 настоящего Кодекса и частями 3 - 8 настоящей статьи',
    'Влечет предупреждение или наложение административного штрафа на граждан в размере от одной тысячи до одной тысячи пятисот рублей; на должностных лиц - от шести тысяч до пятнадцати тысяч рублей; на лиц, осуществляющих предпринимательскую деятельность без образования юридического лица, - от двадцати тысяч до тридцати тысяч рублей; на юридических лиц - от ста пятидесяти тысяч до двухсот тысяч рублей.',
    'Y', NULL, NULL, 'g', 'PR', NULL, 1000, 1500, 6000, 15000, 150000, 200000, 20000, 30000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (2, 2, 2004, '20.4 ч.2', 'Нарушение требований пожарной безопасности в условиях особого противопожарного режима',
    'Те же действия, совершенные в условиях особого противопожарного режима',
    'Влечет наложение административного штрафа на граждан в размере от двух тысяч до четырех тысяч рублей; на должностных лиц - от пятнадцати тысяч до тридцати тысяч рублей; на лиц, осуществляющих предпринимательскую деятельность без образования юридического лица, - от тридцати тысяч до сорока тысяч рублей; на юридических лиц - от двухсот тысяч до четырехсот тысяч рублей.',
    'Y', NULL, NULL, 'g', 'PR', NULL, 2000, 4000, 15000, 30000, 200000, 400000, 30000, 40000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (3, 3, 2004, '20.4 ч.4', 'Нарушение требований пожарной безопасности к эвакуационным путям и системам противопожарной защиты',
    'Нарушение требований пожарной безопасности к эвакуационным путям, эвакуационным и аварийным выходам или системам автоматического пожаротушения и системам пожарной сигнализации, системам оповещения людей о пожаре и управления эвакуацией людей в зданиях, сооружениях и строениях или системам противодымной защиты зданий и сооружений',
    'Влечет наложение административного штрафа на граждан в размере от трех тысяч до четырех тысяч рублей; на должностных лиц - от пятнадцати тысяч до двадцати тысяч рублей; на лиц, осуществляющих предпринимательскую деятельность без образования юридического лица, - от тридцати тысяч до сорока тысяч рублей; на юридических лиц - от ста пятидесяти тысяч до двухсот тысяч рублей.',
    'Y', NULL, NULL, 'g', 'PR', NULL, 3000, 4000, 15000, 20000, 150000, 200000, 30000, 40000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (4, 4, 2004, '20.4 ч.6', 'Нарушение требований пожарной безопасности, повлекшее возникновение пожара',
    'Нарушение требований пожарной безопасности, повлекшее возникновение пожара и уничтожение или повреждение чужого имущества либо причинение легкого или средней тяжести вреда здоровью человека',
    'Влечет наложение административного штрафа на граждан в размере от четырех тысяч до пяти тысяч рублей; на должностных лиц - от сорока тысяч до пятидесяти тысяч рублей; на лиц, осуществляющих предпринимательскую деятельность без образования юридического лица, - от пятидесяти тысяч до шестидесяти тысяч рублей или административное приостановление их деятельности на срок до тридцати суток; на юридических лиц - от трехсот пятидесяти тысяч до четырехсот тысяч рублей или административное приостановление их деятельности на срок до тридцати суток.',
    'Y', NULL, NULL, 'g', 'PR', 30, 4000, 5000, 40000, 50000, 350000, 400000, 50000, 60000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (5, 5, 1905, '19.5 ч.12', 'Невыполнение в срок предписания органа пожарного надзора',
    'Невыполнение в установленный срок законного предписания органа, осуществляющего федеральный государственный пожарный надзор',
    'Влечет наложение административного штрафа на граждан в размере от одной тысячи пятисот до двух тысяч рублей; на должностных лиц - от трех тысяч до четырех тысяч рублей; на юридических лиц - от семидесяти тысяч до восьмидесяти тысяч рублей.',
    'Y', NULL, NULL, 'o', 'PR', NULL, 1500, 2000, 3000, 4000, 70000, 80000, 3000, 4000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (6, 6, 1905, '19.5 ч.13', 'Повторное невыполнение предписания органа пожарного надзора',
    'Повторное в течение года совершение административного правонарушения, предусмотренного частью 12 настоящей статьи',
    'Влечет наложение административного штрафа на граждан в размере от четырех тысяч до пяти тысяч рублей; на должностных лиц - от пятнадцати тысяч до двадцати тысяч рублей или дисквалификацию на срок до трех лет; на юридических лиц - от ста пятидесяти тысяч до двухсот тысяч рублей.',
    'Y', NULL, NULL, 'o', 'PR', NULL, 4000, 5000, 15000, 20000, 150000, 200000, 15000, 20000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (7, 7, 1905, '19.5 ч.1', 'Невыполнение в срок законного предписания органа надзора',
    'Невыполнение в установленный срок законного предписания (постановления, представления, решения) органа (должностного лица), осуществляющего государственный надзор (контроль), об устранении нарушений законодательства',
    'Влечет наложение административного штрафа на граждан в размере от трехсот до пятисот рублей; на должностных лиц - от одной тысячи до двух тысяч рублей или дисквалификацию на срок до трех лет; на юридических лиц - от десяти тысяч до двадцати тысяч рублей.',
    NULL, 'Y', 'Y', 'o', 'PR', NULL, 300, 500, 1000, 2000, 10000, 20000, 1000, 2000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (8, 8, 1907, '19.7', 'Непредставление сведений (информации)',
    'Непредставление или несвоевременное представление в государственный орган (должностному лицу) сведений (информации), представление которых предусмотрено законом и необходимо для осуществления этим органом (должностным лицом) его законной деятельности, либо представление таких сведений (информации) в неполном объеме или в искаженном виде',
    'Влечет предупреждение или наложение административного штрафа на граждан в размере от ста до трехсот рублей; на должностных лиц - от трехсот до пятисот рублей; на юридических лиц - от трех тысяч до пяти тысяч рублей.',
    'Y', 'Y', 'Y', 'o', 'PR', NULL, 100, 300, 300, 500, 3000, 5000, 300, 500);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (9, 9, 2006, '20.6 ч.1', 'Невыполнение требований в области защиты населения и территорий от чрезвычайных ситуаций',
    'Невыполнение установленных федеральными законами и иными нормативными правовыми актами Российской Федерации, законами и иными нормативными правовыми актами субъектов Российской Федерации требований (правил) в области защиты населения и территорий от чрезвычайных ситуаций природного и техногенного характера',
    'Влечет предупреждение или наложение административного штрафа на должностных лиц в размере от десяти тысяч до двадцати тысяч рублей; на юридических лиц - от ста тысяч до двухсот тысяч рублей.',
    NULL, NULL, 'Y', 'g', 'PR', NULL, NULL, NULL, 10000, 20000, 100000, 200000, 10000, 20000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (10, 10, 2007, '20.7 ч.1', 'Невыполнение мероприятий по гражданской обороне',
    'Невыполнение установленных федеральными законами и иными нормативными правовыми актами Российской Федерации специальных условий (правил) эксплуатации технических систем управления гражданской обороны и объектов гражданской обороны, использования и содержания систем оповещения, средств индивидуальной защиты, другой специальной техники и имущества гражданской обороны',
    'Влечет наложение административного штрафа на должностных лиц в размере от пяти тысяч до десяти тысяч рублей; на юридических лиц - от пятидесяти тысяч до ста тысяч рублей.',
    NULL, 'Y', NULL, 'g', 'PR', NULL, NULL, NULL, 5000, 10000, 50000, 100000, 5000, 10000);
INSERT INTO AGS_ST (COD, NUM_PP, ST, NAME, NAME2, NAME3, TEXT, GPN, GO, CHS, KEM_RASM, ENABLE_PROT, SROK_ZAPR,
    FL_L, FL_H, DOL_L, DOL_H, UL_L, UL_H, IP_L, IP_H)
VALUES (11, 11, 2025, '20.25 ч.1', 'Неуплата административного штрафа',
    'Неуплата административного штрафа в срок, предусмотренный настоящим Кодексом',
    'Влечет наложение административного штрафа в двукратном размере суммы неуплаченного административного штрафа, но не менее одной тысячи рублей, либо административный арест на срок до пятнадцати суток, либо обязательные работы на срок до пятидесяти часов.',
    'Y', 'Y', 'Y', 'o', 'PR', NULL, 1000, 2, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO AGS_ST (COD, NUM_PP, NAME, NAME3) VALUES (34, 34, 'Оставлено без изменения',
    'Постановление по делу об административном правонарушении оставлено без изменения, а жалоба - без удовлетворения');
INSERT INTO AGS_ST (COD, NUM_PP, NAME, NAME3) VALUES (35, 35, 'Изменено',
    'Постановление по делу об административном правонарушении изменено без усиления административного наказания');
INSERT INTO AGS_ST (COD, NUM_PP, NAME, NAME3) VALUES (36, 36, 'Отменено, производство прекращено',
    'Постановление по делу об административном правонарушении отменено, производство по делу прекращено');
INSERT INTO AGS_ST (COD, NUM_PP, NAME, NAME3) VALUES (37, 37, 'Отменено, возвращено на новое рассмотрение',
    'Постановление по делу об административном правонарушении отменено, дело возвращено на новое рассмотрение');
INSERT INTO AGS_ST (COD, NUM_PP, NAME, NAME3) VALUES (38, 38, 'Отменено, направлено по подведомственности',
    'Постановление по делу об административном правонарушении отменено, дело направлено на рассмотрение по подведомственности');

/* Civil-defence lists: 1 categories, 2 territory groups, 3 kinds of
   structure, 4 kinds of property, 5 technical states. */
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (1, 1, 'Особой важности');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (1, 2, 'Первая категория');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (1, 3, 'Вторая категория');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (1, 4, 'Не отнесена к категории');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (2, 1, 'Особой важности');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (2, 2, 'Первая группа');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (2, 3, 'Вторая группа');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (2, 4, 'Третья группа');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (2, 5, 'Не отнесена к группе');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (3, 1, 'Убежище');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (3, 2, 'Противорадиационное укрытие');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (3, 3, 'Укрытие');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (3, 4, 'Заглубленное помещение');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (4, 1, 'Фильтрующие противогазы');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (4, 2, 'Респираторы');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (4, 3, 'Средства защиты кожи');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (4, 4, 'Приборы радиационной разведки и дозиметрического контроля');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (4, 5, 'Приборы химической разведки');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (4, 6, 'Медицинские средства индивидуальной защиты');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (5, 1, 'Исправно, готово к использованию');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (5, 2, 'Ограниченно готово');
INSERT INTO AGS_GO (COD, UNICOD, NAME) VALUES (5, 3, 'Неисправно, не готово к использованию');

/* Emergency lists: 1 classes (risk categories). */
INSERT INTO AGS_CHS (COD, UNICOD, NAME) VALUES (1, 1, '1 класс - чрезвычайно высокий риск');
INSERT INTO AGS_CHS (COD, UNICOD, NAME) VALUES (1, 2, '2 класс - высокий риск');
INSERT INTO AGS_CHS (COD, UNICOD, NAME) VALUES (1, 3, '3 класс - значительный риск');
INSERT INTO AGS_CHS (COD, UNICOD, NAME) VALUES (1, 4, '4 класс - средний риск');
INSERT INTO AGS_CHS (COD, UNICOD, NAME) VALUES (1, 5, '5 класс - умеренный риск');
INSERT INTO AGS_CHS (COD, UNICOD, NAME) VALUES (1, 6, '6 класс - низкий риск');

/* Kinds of emergency: a tree ordered by FULLPATH (three digits per level). */
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (1, 0, 'Чрезвычайные ситуации техногенного характера', 1, '001');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (10, 1, 'Транспортные аварии (катастрофы)', 2, '001.010');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (101, 10, 'Аварии на автомобильном транспорте', 3, '001.010.101');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (102, 10, 'Аварии на железнодорожном транспорте', 3, '001.010.102');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (11, 1, 'Пожары и взрывы', 2, '001.011');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (111, 11, 'Пожары в зданиях и сооружениях производственного назначения', 3, '001.011.111');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (112, 11, 'Пожары в зданиях жилого, социально-бытового и культурного назначения', 3, '001.011.112');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (113, 11, 'Взрывы в зданиях и сооружениях', 3, '001.011.113');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (12, 1, 'Аварии с выбросом (угрозой выброса) аварийно химически опасных веществ', 2, '001.012');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (13, 1, 'Аварии на системах жизнеобеспечения', 2, '001.013');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (131, 13, 'Аварии на электроэнергетических системах', 3, '001.013.131');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (132, 13, 'Аварии на коммунальных системах теплоснабжения', 3, '001.013.132');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (133, 13, 'Аварии на коммунальных системах водоснабжения', 3, '001.013.133');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (14, 1, 'Внезапное обрушение зданий и сооружений', 2, '001.014');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (2, 0, 'Чрезвычайные ситуации природного характера', 1, '002');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (20, 2, 'Опасные метеорологические явления (ураганы, сильные ливни, крупный град)', 2, '002.020');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (21, 2, 'Опасные гидрологические явления (наводнения, паводки)', 2, '002.021');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (22, 2, 'Природные пожары', 2, '002.022');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (3, 0, 'Чрезвычайные ситуации биолого-социального характера', 1, '003');
INSERT INTO AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) VALUES (30, 3, 'Инфекционные заболевания людей', 2, '003.030');

/* Scales of emergencies; 0 is given to a new record. */
INSERT INTO AGS_SCALE_CHS (ID, NAME) VALUES (0, 'Не определен');
INSERT INTO AGS_SCALE_CHS (ID, NAME) VALUES (1, 'Локальная');
INSERT INTO AGS_SCALE_CHS (ID, NAME) VALUES (2, 'Муниципальная');
INSERT INTO AGS_SCALE_CHS (ID, NAME) VALUES (3, 'Межмуниципальная');
INSERT INTO AGS_SCALE_CHS (ID, NAME) VALUES (4, 'Региональная');
INSERT INTO AGS_SCALE_CHS (ID, NAME) VALUES (5, 'Межрегиональная');
INSERT INTO AGS_SCALE_CHS (ID, NAME) VALUES (6, 'Федеральная');

/* Territories: kinds 1..8 are transport infrastructure; a kind's categories
   are those with its AGS_OB_COD (a transport kind group). */
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (1, 'Автовокзалы и автостанции', 61);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (2, 'Автомобильные дороги, мосты, тоннели, путепроводы', 61);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (3, 'Железнодорожные вокзалы и станции', 62);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (4, 'Железнодорожные пути, мосты и тоннели', 62);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (5, 'Аэропорты и аэродромы', 63);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (6, 'Морские и речные порты, причалы', 64);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (7, 'Объекты городского электрического транспорта', 65);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (8, 'Автотранспортные предприятия и стоянки', 61);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (9, 'Промышленные зоны и площадки', 0);
INSERT INTO AGS_TERRITORY_VID (UNI, NAME, AGS_OB_COD) VALUES (10, 'Рынки и торговые площадки', 0);

/* Categories of transport infrastructure: possible number of dead or injured and possible damage. */
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (1, 'I категория', 'свыше 50 человек', 'свыше 50 млн. руб.', 'Объект транспортной инфраструктуры первой категории', 61);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (2, 'II категория', 'от 10 до 50 человек', 'от 10 до 50 млн. руб.', 'Объект транспортной инфраструктуры второй категории', 61);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (3, 'III категория', 'от 1 до 10 человек', 'от 1 до 10 млн. руб.', 'Объект транспортной инфраструктуры третьей категории', 61);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (4, 'IV категория', 'отсутствует', 'до 1 млн. руб.', 'Объект транспортной инфраструктуры четвертой категории', 61);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (5, 'I категория', 'свыше 50 человек', 'свыше 50 млн. руб.', 'Объект транспортной инфраструктуры первой категории', 62);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (6, 'II категория', 'от 10 до 50 человек', 'от 10 до 50 млн. руб.', 'Объект транспортной инфраструктуры второй категории', 62);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (7, 'III категория', 'от 1 до 10 человек', 'от 1 до 10 млн. руб.', 'Объект транспортной инфраструктуры третьей категории', 62);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (8, 'IV категория', 'отсутствует', 'до 1 млн. руб.', 'Объект транспортной инфраструктуры четвертой категории', 62);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (9, 'I категория', 'свыше 50 человек', 'свыше 50 млн. руб.', 'Объект транспортной инфраструктуры первой категории', 63);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (10, 'II категория', 'от 10 до 50 человек', 'от 10 до 50 млн. руб.', 'Объект транспортной инфраструктуры второй категории', 63);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (11, 'III категория', 'от 1 до 10 человек', 'от 1 до 10 млн. руб.', 'Объект транспортной инфраструктуры третьей категории', 63);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (12, 'IV категория', 'отсутствует', 'до 1 млн. руб.', 'Объект транспортной инфраструктуры четвертой категории', 63);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (13, 'I категория', 'свыше 50 человек', 'свыше 50 млн. руб.', 'Объект транспортной инфраструктуры первой категории', 64);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (14, 'II категория', 'от 10 до 50 человек', 'от 10 до 50 млн. руб.', 'Объект транспортной инфраструктуры второй категории', 64);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (15, 'III категория', 'от 1 до 10 человек', 'от 1 до 10 млн. руб.', 'Объект транспортной инфраструктуры третьей категории', 64);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (16, 'IV категория', 'отсутствует', 'до 1 млн. руб.', 'Объект транспортной инфраструктуры четвертой категории', 64);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (17, 'I категория', 'свыше 50 человек', 'свыше 50 млн. руб.', 'Объект транспортной инфраструктуры первой категории', 65);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (18, 'II категория', 'от 10 до 50 человек', 'от 10 до 50 млн. руб.', 'Объект транспортной инфраструктуры второй категории', 65);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (19, 'III категория', 'от 1 до 10 человек', 'от 1 до 10 млн. руб.', 'Объект транспортной инфраструктуры третьей категории', 65);
INSERT INTO AGS_TERRITORY_CATEGORY (UNI, CATEGORY, DEATH, DAMAGE, TEXT, AGS_OB_COD) VALUES (20, 'IV категория', 'отсутствует', 'до 1 млн. руб.', 'Объект транспортной инфраструктуры четвертой категории', 65);

/* Kinds of representations (1) and of information letters (above 29). */
INSERT INTO AGS_PRED (COD, NAME) VALUES (1, 'Представление об устранении причин и условий, способствовавших совершению административного правонарушения');
INSERT INTO AGS_PRED (COD, NAME) VALUES (30, 'Информационное письмо в орган местного самоуправления');
INSERT INTO AGS_PRED (COD, NAME) VALUES (31, 'Информационное письмо в орган государственной власти субъекта Российской Федерации');
INSERT INTO AGS_PRED (COD, NAME) VALUES (32, 'Информация в органы прокуратуры');
INSERT INTO AGS_PRED (COD, NAME) VALUES (33, 'Информационное письмо руководителю организации');
INSERT INTO AGS_PRED (COD, NAME) VALUES (34, 'Информация в средства массовой информации');
INSERT INTO AGS_PRED (COD, NAME) VALUES (35, 'Информационное письмо в органы местного самоуправления о результатах проверок');
INSERT INTO AGS_PRED (COD, NAME) VALUES (36, 'Информация в ведомство, в ведении которого находится объект');

/* Results of letters and representations. */
INSERT INTO AGS_NEISPR_GIDR (COD, NAME) VALUES (1, 'Приняты меры');
INSERT INTO AGS_NEISPR_GIDR (COD, NAME) VALUES (2, 'Меры приняты частично');
INSERT INTO AGS_NEISPR_GIDR (COD, NAME) VALUES (3, 'Меры не приняты');
INSERT INTO AGS_NEISPR_GIDR (COD, NAME) VALUES (4, 'Ответ не получен');

/* Licence kinds: 1 risk assessment, 2 fire-safety services. */
INSERT INTO AGS_VID_LICENCE (COD, NAME) VALUES (1, 'Аккредитация в области независимой оценки пожарного риска (аудита пожарной безопасности)');
INSERT INTO AGS_VID_LICENCE (COD, NAME) VALUES (2, 'Лицензия на деятельность по монтажу, техническому обслуживанию и ремонту средств обеспечения пожарной безопасности зданий и сооружений');

/* Methodics of fire-risk assessment. */
INSERT INTO AGS_METHODICS (UNI, SHORT_NAME, NAME) VALUES (1, 'Методика для зданий (Ф1-Ф4)',
    'Методика определения расчетных величин пожарного риска в зданиях, сооружениях и строениях различных классов функциональной пожарной опасности');
INSERT INTO AGS_METHODICS (UNI, SHORT_NAME, NAME) VALUES (2, 'Методика для производственных объектов',
    'Методика определения расчетных величин пожарного риска на производственных объектах');

/* ==========================================================================
   3. Settlements and streets
   ========================================================================== */

/* NAME as abbreviation + "." + name, like rows from the street classifier. */
INSERT INTO PUNKT (ID_RAION, ID, NAME, POPULATION, SELSOVET, MUNICIP, CODE, KLADR_INDEX, OCATD, TIMBERLINE)
VALUES (123001, 1, 'г.Краснодар', 805680, NULL, 0, '2300000100000', '350000', '03401000000', 0);
INSERT INTO PUNKT (ID_RAION, ID, NAME, POPULATION, SELSOVET, MUNICIP, CODE, KLADR_INDEX, OCATD, TIMBERLINE)
VALUES (123001, 2, 'ст.Елизаветинская', 13200, 'Елизаветинский сельский округ', 0, NULL, '350911', NULL, 1);
INSERT INTO PUNKT (ID_RAION, ID, NAME, POPULATION, SELSOVET, MUNICIP, CODE, KLADR_INDEX, OCATD, TIMBERLINE)
VALUES (123001, 3, 'х.Ленина', 5400, NULL, 0, NULL, '350913', NULL, 0);
INSERT INTO PUNKT (ID_RAION, ID, NAME, POPULATION, SELSOVET, MUNICIP, CODE, KLADR_INDEX, OCATD, TIMBERLINE)
VALUES (123001, 4, 'п.Индустриальный', 6500, NULL, 0, NULL, '350080', NULL, 0);
INSERT INTO PUNKT (ID_RAION, ID, NAME, POPULATION, SELSOVET, MUNICIP, CODE, KLADR_INDEX, OCATD, TIMBERLINE)
VALUES (123001, 5, 'п.Знаменский', 7900, NULL, 0, NULL, '350903', NULL, 0);

/* Streets: ADR_COD = UNI, the name in upper case, INFOM_UT = the settlement. */
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 1, 1, 'ул.', 'КРАСНАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 2, 2, 'ул.', 'СЕВЕРНАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 3, 3, 'ул.', 'СТАВРОПОЛЬСКАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 4, 4, 'ул.', 'МОСКОВСКАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 5, 5, 'ул.', 'УРАЛЬСКАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 6, 6, 'ул.', 'ГОГОЛЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 7, 7, 'ул.', 'КОММУНАРОВ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 8, 8, 'ул.', 'СЕДИНА', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 9, 9, 'ул.', 'РАШПИЛЕВСКАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 10, 10, 'ул.', 'ТУРГЕНЕВА', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 11, 11, 'ул.', 'СОРМОВСКАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 12, 12, 'ул.', 'ДЗЕРЖИНСКОГО', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 13, 13, 'ул.', '40-ЛЕТИЯ ПОБЕДЫ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 14, 14, 'ул.', 'РОССИЙСКАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 15, 15, 'ул.', 'ТРАМВАЙНАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 16, 16, 'пр-т', 'ЧЕКИСТОВ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 17, 17, 'пер.', 'УГОЛЬНЫЙ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 18, 18, 'пер.', 'ГАРАЖНЫЙ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 19, 19, 'ул.', 'КУБАНСКАЯ НАБЕРЕЖНАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 20, 20, 'ул.', 'ВОСТОЧНО-КРУГЛИКОВСКАЯ', 1, 'г.Краснодар', '350000', '03401000000');
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 21, 21, 'ул.', 'ЛЕНИНА', 2, 'ст.Елизаветинская', '350911', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 22, 22, 'ул.', 'ШКОЛЬНАЯ', 2, 'ст.Елизаветинская', '350911', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 23, 23, 'ул.', 'КРАСНАЯ', 2, 'ст.Елизаветинская', '350911', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 24, 24, 'пер.', 'ПИОНЕРСКИЙ', 2, 'ст.Елизаветинская', '350911', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 25, 25, 'ул.', 'ШОССЕЙНАЯ', 3, 'х.Ленина', '350913', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 26, 26, 'ул.', 'ЦЕНТРАЛЬНАЯ', 3, 'х.Ленина', '350913', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 27, 27, 'ул.', 'СВЕТЛАЯ', 4, 'п.Индустриальный', '350080', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 28, 28, 'ул.', 'ПРОМЫШЛЕННАЯ', 4, 'п.Индустриальный', '350080', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 29, 29, 'ул.', 'ПРИРОДНАЯ', 5, 'п.Знаменский', '350903', NULL);
INSERT INTO NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT, KLADR_INDEX, OCATD) VALUES (123001, 30, 30, 'ул.', 'ОБЪЕЗДНАЯ', 5, 'п.Знаменский', '350903', NULL);

/* ==========================================================================
   4. Organisations (the base row COD 0 comes with main.sql)
   ========================================================================== */

/* Legal entities (10-digit INN) and individual entrepreneurs (12-digit INN);
   every INN and OGRN carries a valid check digit. */
INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 1, 'Муниципальное бюджетное общеобразовательное учреждение муниципального образования город Краснодар средняя общеобразовательная школа № 47',
    'МБОУ СОШ № 47', 4, 14, 17, '2311047125', '231101001', '1022301823455', '03401000000',
    DATE '2002-11-18', 'Действующее', DATE '2014-01-15', 'Кравченко', 'Елена', 'Михайловна', '(861) 252-14-47', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350072', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. 40-летия Победы', '92', NULL,
    'Среднее (полное) общее образование', '80.21.2', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 2, 'Муниципальное автономное дошкольное образовательное учреждение муниципального образования город Краснодар "Детский сад общеразвивающего вида № 201"',
    'МАДОУ МО г. Краснодар "Детский сад № 201"', 4, 14, 18, '2311052333', '231101001', '1022301859172', '03401000000',
    DATE '2002-12-03', 'Действующее', DATE '2014-01-15', 'Мельникова', 'Светлана', 'Анатольевна', '(861) 224-36-81', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350059', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. Сормовская', '195', NULL,
    'Дошкольное образование (предшествующее начальному общему образованию)', '80.10.1', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 3, 'Государственное бюджетное учреждение здравоохранения "Городская больница № 3 города Краснодара" министерства здравоохранения Краснодарского края',
    'ГБУЗ "Городская больница № 3 г. Краснодара" МЗ КК', 4, 15, 15, '2309028171', '230901001', '1022302177446', '03401000000',
    DATE '2002-12-20', 'Действующее', DATE '2014-01-15', 'Захарченко', 'Олег', 'Владимирович', '(861) 233-52-10', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350089', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. Российская', '140', NULL,
    'Деятельность больничных учреждений широкого профиля и специализированных', '85.11.1', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 4, 'Государственное бюджетное учреждение социального обслуживания Краснодарского края "Краснодарский дом-интернат для престарелых и инвалидов"',
    'ГБУ СО КК "Краснодарский дом-интернат для престарелых и инвалидов"', 4, 16, 15, '2308031661', '230801001', '1032301073903', '03401000000',
    DATE '2003-01-28', 'Действующее', DATE '2014-01-15', 'Сидоренко', 'Галина', 'Петровна', '(861) 237-61-05', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350903', 'Краснодарский край', 'г. Краснодар', 'п. Знаменский', 'ул. Природная', '12', NULL,
    'Предоставление социальных услуг с обеспечением проживания', '85.31', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 5, 'Общество с ограниченной ответственностью "Кубаньторг"',
    'ООО "Кубаньторг"', 4, 18, 10, '2312149271', '231201001', '1112312035626', '03401000000',
    DATE '2011-04-14', 'Действующее', DATE '2014-01-15', 'Аветисян', 'Рубен', 'Суренович', '(861) 275-40-12', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350080', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. Уральская', '104', NULL,
    'Розничная торговля в неспециализированных магазинах преимущественно пищевыми продуктами, включая напитки, и табачными изделиями', '52.11', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 6, 'Общество с ограниченной ответственностью "Южный складской комплекс"',
    'ООО "Южный складской комплекс"', 4, 27, 10, '2310104589', '231001001', '1082310039118', '03401000000',
    DATE '2008-06-19', 'Действующее', DATE '2014-01-15', 'Мороз', 'Виталий', 'Андреевич', '(861) 279-11-30', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350080', 'Краснодарский край', 'г. Краснодар', 'п. Индустриальный', 'ул. Промышленная', '5', NULL,
    'Хранение и складирование', '63.12', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 7, 'Акционерное общество "Краснодарский завод металлоконструкций"',
    'АО "КЗМК"', 4, 20, 11, '2309005840', '230901001', '1022301604181', '03401000000',
    DATE '2002-09-05', 'Действующее', DATE '2014-01-15', 'Ткаченко', 'Юрий', 'Борисович', '(861) 235-08-44', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350033', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. Трамвайная', '2', NULL,
    'Производство строительных металлических конструкций', '28.11', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 8, 'Общество с ограниченной ответственностью "Кубань-Отель"',
    'ООО "Кубань-Отель"', 4, 23, 10, '2310120936', '231001001', '1052301218837', '03401000000',
    DATE '2005-08-11', 'Действующее', DATE '2014-01-15', 'Лысенко', 'Марина', 'Олеговна', '(861) 255-77-90', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350063', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. Рашпилевская', '97', NULL,
    'Деятельность гостиниц с ресторанами', '55.11', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 9, 'Общество с ограниченной ответственностью "Управляющая компания "Фестивальный"',
    'ООО "УК "Фестивальный"', 4, 26, 10, '2312196401', '231201001', '1122312018498', '03401000000',
    DATE '2012-07-24', 'Действующее', DATE '2014-01-15', 'Бойко', 'Денис', 'Геннадьевич', '(861) 290-18-63', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350049', 'Краснодарский край', 'г. Краснодар', NULL, 'пр-т Чекистов', '17', NULL,
    'Управление эксплуатацией жилого фонда', '70.32.1', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 10, 'Муниципальное бюджетное учреждение культуры муниципального образования город Краснодар "Дом культуры поселка Знаменский"',
    'МБУК "ДК п. Знаменский"', 4, 24, 17, '2311137756', '231101001', '1062301277500', '03401000000',
    DATE '2006-10-02', 'Действующее', DATE '2014-01-15', 'Руденко', 'Наталья', 'Викторовна', '(861) 237-44-19', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350903', 'Краснодарский край', 'г. Краснодар', 'п. Знаменский', 'ул. Природная', '1', NULL,
    'Деятельность библиотек, архивов, учреждений клубного типа', '92.51', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 11, 'Общество с ограниченной ответственностью "Кубань-Автотранс"',
    'ООО "Кубань-Автотранс"', 4, 21, 10, '2308113924', '230801001', '1032304006327', '03401000000',
    DATE '2003-03-17', 'Действующее', DATE '2014-01-15', 'Коваленко', 'Павел', 'Иванович', '(861) 224-90-05', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350000', 'Краснодарский край', 'г. Краснодар', NULL, 'пер. Угольный', '8', NULL,
    'Деятельность автомобильного (автобусного) пассажирского транспорта в городском и пригородном сообщении', '60.21.11', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 12, 'Администрация Прикубанского внутригородского округа города Краснодара',
    'Администрация Прикубанского округа г. Краснодара', 4, 9, 19, '2309084560', '230901001', '1022302055280', '03401000000',
    DATE '2002-10-29', 'Действующее', DATE '2014-01-15', 'Приходько', 'Алексей', 'Николаевич', '(861) 255-30-02', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350000', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. Московская', '63', NULL,
    'Деятельность органов местного самоуправления городских округов', '75.11.31', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 13, 'Общество с ограниченной ответственностью "АЗС-Юг"',
    'ООО "АЗС-Юг"', 4, 18, 10, '2312073417', '231201001', '1132312009741', '03401000000',
    DATE '2013-02-12', 'Действующее', DATE '2014-01-15', 'Назаренко', 'Артём', 'Сергеевич', '(861) 299-61-74', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350051', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. Восточно-Кругликовская', '48', NULL,
    'Розничная торговля моторным топливом', '50.50', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 14, 'Индивидуальный предприниматель Саркисян Армен Гарегинович',
    'ИП Саркисян А.Г.', 6, 19, 22, '230908421590', NULL, '309230905123477', '03401000000',
    DATE '2009-05-26', 'Действующий', DATE '2014-01-15', 'Саркисян', 'Армен', 'Гарегинович', '8-918-341-22-17', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350063', 'Краснодарский край', 'г. Краснодар', NULL, 'ул. Гоголя', '58', NULL,
    'Деятельность ресторанов и кафе', '55.30', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 15, 'Индивидуальный предприниматель Литвиненко Татьяна Сергеевна',
    'ИП Литвиненко Т.С.', 6, 18, 22, '230811934768', NULL, '305230841806952', '03401000000',
    DATE '2005-03-09', 'Действующий', DATE '2014-01-15', 'Литвиненко', 'Татьяна', 'Сергеевна', '8-918-455-09-63', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350911', 'Краснодарский край', 'г. Краснодар', 'ст-ца Елизаветинская', 'ул. Ленина', '27', NULL,
    'Розничная торговля скобяными изделиями, лакокрасочными материалами и стеклом', '52.46', 'Ковалев С.Н.');

INSERT INTO OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, OKATO,
    DAT_REG, SOST, DATE_INPUT_ABOUT_SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, ORGAN_REG,
    POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_PUNKT, UR_ADR, NOM_DOM, NOM_KORPUS, MAIN_VID_DEYAT, OKVAD, EDIT_US)
VALUES (123001, 16, 'Индивидуальный предприниматель Гончаренко Николай Петрович',
    'ИП Гончаренко Н.П.', 6, 19, 22, '231205176001', NULL, '312231202753168', '03401000000',
    DATE '2012-08-30', 'Действующий', DATE '2014-01-15', 'Гончаренко', 'Николай', 'Петрович', '8-961-507-34-28', '861',
    'Межрайонная инспекция Федеральной налоговой службы № 16 по Краснодарскому краю',
    '350913', 'Краснодарский край', 'г. Краснодар', 'х. Ленина', 'ул. Шоссейная', '1А', NULL,
    'Прочие виды технического обслуживания автотранспортных средств', '50.20.3', 'Ковалев С.Н.');

/* ==========================================================================
   5. Supervised objects
   ========================================================================== */

/* COD_IDENT = kind code + value of GEN_OBJCT (1001..1025); VAGN = the kind's
   group; objects of one organisation at one address share the KND number. */
INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 1, '1721001', 9, '1', 'Здание МБОУ СОШ № 47 (основной корпус)', 'Петренко А.В.',
    'Директор Кравченко Елена Михайловна, тел. (861) 252-14-47', '(861) 252-14-47',
    'Y', 'N', 'N', 0, 'N', DATE '2012-03-14', 15, '1', '2311047125', 14, 3, 17, 3,
    17, 13, 1, '92', NULL, NULL, 123001, 4, 2.30, 5480, 1976, '3',
    '2', 0, 0, 1, 0, 0, 'N', 1, 'N', 'N', 'N',
    1, 1, 'Здание 3-этажное, кирпичное, II степени огнестойкости, кровля плоская мягкая (рулонная), имеется подвал.',
    'ПГ на кольцевой сети водопровода Д-200 мм, ул. 40-летия Победы, 90, 45 м',
    'Подразделение ФПС: ПЧ № 4, расстояние 2,3 км', NULL, NULL, NULL, 1120, 1040);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 2, '1721002', 9, '1', 'Здание начальной школы МБОУ СОШ № 47', 'Петренко А.В.',
    'Директор Кравченко Елена Михайловна, тел. (861) 252-14-47', '(861) 252-14-47',
    'Y', 'N', 'N', 0, 'N', DATE '2012-03-14', 15, '1', '2311047125', 14, 3, 17, 3,
    17, 13, 1, '92', '2', NULL, 123001, 4, 2.30, 1960, 1988, '2',
    '2', 0, 1, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    3, 1, 'Здание 2-этажное, кирпичное, II степени огнестойкости, кровля скатная шиферная.',
    'ПГ на кольцевой сети водопровода Д-200 мм, ул. 40-летия Победы, 90, 70 м',
    'Подразделение ФПС: ПЧ № 4, расстояние 2,3 км', NULL, NULL, NULL, 360, 340);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 3, '1711003', 9, '2', 'Здание МАДОУ "Детский сад № 201"', 'Шевченко О.И.',
    'Заведующий Мельникова Светлана Анатольевна, тел. (861) 224-36-81', '(861) 224-36-81',
    'Y', 'N', 'N', 0, 'N', DATE '2012-04-02', 1, '1', '2311052333', 14, 3, 18, 3,
    17, 11, 1, '195', NULL, NULL, 123001, 7, 1.80, 2150, 1981, '2',
    '2', 0, 1, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    3, 2, 'Здание 2-этажное, крупнопанельное, II степени огнестойкости, кровля скатная шиферная.',
    'ПГ на тупиковой сети водопровода Д-150 мм, ул. Сормовская, 193, 60 м',
    'Подразделение ФПС: ПЧ № 7, расстояние 1,8 км', NULL, NULL, NULL, 265, 240);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 4, '2301004', 7, '3', 'Главный лечебный корпус ГБУЗ "Городская больница № 3"', 'Петренко А.В.',
    'Главный врач Захарченко Олег Владимирович, тел. (861) 233-52-10', '(861) 233-52-10',
    'Y', 'Y', 'N', 1, 'N', DATE '2012-02-20', 1, '1', '2309028171', 13, 3, 15, 3,
    17, 14, 1, '140', '1', NULL, 123001, 9, 3.10, 14300, 1979, '5',
    '1', 1, 0, 1, 0, 0, 'N', 5, 'N', 'N', 'N',
    1, 2, 'Здание 5-этажное, крупнопанельное, I степени огнестойкости, кровля плоская мягкая (рулонная), имеется подвал.',
    'Два ПГ на кольцевой сети водопровода Д-250 мм, ул. Российская, 138 и 142, 30 и 55 м',
    'Подразделение ФПС: ПЧ № 9, расстояние 3,1 км', 3, 3, NULL, 720, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 5, '2311005', 7, '3', 'Поликлиника ГБУЗ "Городская больница № 3"', 'Петренко А.В.',
    'Главный врач Захарченко Олег Владимирович, тел. (861) 233-52-10', '(861) 233-52-10',
    'Y', 'Y', 'N', 0, 'N', DATE '2012-02-20', 12, '1', '2309028171', 13, 3, 15, 3,
    17, 14, 1, '140', '2', NULL, 123001, 9, 3.10, 4620, 1985, '3',
    '2', 0, 0, 1, 0, 0, 'N', 1, 'N', 'N', 'N',
    1, 1, 'Здание 3-этажное, кирпичное, II степени огнестойкости, кровля плоская мягкая (рулонная), имеется подвал.',
    'ПГ на кольцевой сети водопровода Д-250 мм, ул. Российская, 142, 40 м',
    'Подразделение ФПС: ПЧ № 9, расстояние 3,1 км', 3, 3, NULL, 640, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 6, '2271006', 11, '4', 'Спальный корпус ГБУ СО КК "Краснодарский дом-интернат для престарелых и инвалидов"', 'Шевченко О.И.',
    'Директор Сидоренко Галина Петровна, тел. (861) 237-61-05', '(861) 237-61-05',
    'Y', 'N', 'N', 1, 'N', DATE '2012-05-11', 1, '1', '2308031661', 13, 3, 15, 3,
    17, 29, 5, '12', NULL, NULL, 123001, 14, 6.50, 3870, 1968, '2',
    '3', 1, 1, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    3, 1, 'Здание 2-этажное, кирпичное, III степени огнестойкости, кровля скатная шиферная.',
    'Пожарный водоем объемом 100 куб. м на территории учреждения, 80 м',
    'Подразделение ФПС: ПЧ № 14, расстояние 6,5 км', NULL, NULL, NULL, 215, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 7, '4011007', 4, '5', 'Торговый центр "Солнечный"', 'Ковалев С.Н.',
    'Генеральный директор Аветисян Рубен Суренович, тел. (861) 275-40-12', '(861) 275-40-12',
    'Y', 'N', 'N', 0, 'N', DATE '2013-01-22', 9, '1', '2312149271', 16, 1, 10, 1,
    17, 5, 1, '104', NULL, NULL, 123001, 3, 2.70, 12600, 2008, '3',
    '1', 0, 0, 1, 0, 0, 'N', 5, 'N', 'N', 'N',
    1, 5, 'Здание 3-этажное, металлокаркасное, I степени огнестойкости, кровля плоская мягкая (рулонная), имеется подвал.',
    'Два ПГ на кольцевой сети водопровода Д-300 мм, ул. Уральская, 102 и 106, 25 и 40 м',
    'Подразделение ФПС: ПЧ № 3, расстояние 2,7 км', NULL, NULL, NULL, 1800, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 8, '4021008', 4, '6', 'Магазин "Продукты" ООО "Кубаньторг"', 'Шевченко О.И.',
    'Генеральный директор Аветисян Рубен Суренович, тел. (861) 275-40-12', '(861) 275-40-12',
    'Y', 'N', 'N', 0, 'N', DATE '2013-01-22', 9, '1', '2312149271', 16, 1, 10, 1,
    17, 2, 1, '326', NULL, NULL, 123001, 1, 1.20, 240, 1972, '1',
    '2', 0, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    1, 1, 'Здание одноэтажное, кирпичное, II степени огнестойкости, кровля плоская мягкая (рулонная).',
    'ПГ на кольцевой сети водопровода Д-200 мм, ул. Северная, 324, 35 м',
    'Подразделение ФПС: ПЧ № 1, расстояние 1,2 км', NULL, NULL, NULL, 25, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 9, '2011009', 2, '7', 'Склад № 1 ООО "Южный складской комплекс"', 'Петренко А.В.',
    'Директор Мороз Виталий Андреевич, тел. (861) 279-11-30', '(861) 279-11-30',
    'Y', 'N', 'N', 0, 'N', DATE '2012-09-03', 20, '1', '2310104589', 16, 1, 10, 2,
    17, 28, 4, '5', NULL, NULL, 123001, 11, 4.80, 8200, 2009, '1',
    '4', 0, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    4, 5, 'Здание одноэтажное, металлокаркасное, IV степени огнестойкости, кровля скатная из профилированного листа.',
    'Пожарный водоем объемом 300 куб. м на территории комплекса, 60 м',
    'Подразделение ФПС: ПЧ № 11, расстояние 4,8 км', NULL, NULL, NULL, 40, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 10, '2021010', 2, '7', 'Холодильный склад ООО "Южный складской комплекс"', 'Петренко А.В.',
    'Директор Мороз Виталий Андреевич, тел. (861) 279-11-30', '(861) 279-11-30',
    'Y', 'N', 'N', 0, 'N', DATE '2012-09-03', 20, '1', '2310104589', 16, 1, 10, 2,
    17, 28, 4, '5', NULL, 'Б', 123001, 11, 4.80, 3600, 2010, '1',
    '4', 0, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    4, 5, 'Здание одноэтажное, металлокаркасное, IV степени огнестойкости, кровля скатная из профилированного листа.',
    'Пожарный водоем объемом 300 куб. м на территории комплекса, 120 м',
    'Подразделение ФПС: ПЧ № 11, расстояние 4,8 км', NULL, NULL, NULL, 15, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 11, '1021011', 1, '8', 'Производственный корпус АО "Краснодарский завод металлоконструкций"', 'Ковалев С.Н.',
    'Генеральный директор Ткаченко Юрий Борисович, тел. (861) 235-08-44', '(861) 235-08-44',
    'Y', 'Y', 'Y', 0, 'N', DATE '2012-06-18', 19, '1', '2309005840', 16, 1, 11, 3,
    17, 15, 1, '2', NULL, NULL, 123001, 2, 1.90, 18400, 1964, '2',
    '2', 1, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    4, 6, 'Здание 2-этажное, смешанной конструкции, II степени огнестойкости, кровля скатная из профилированного листа.',
    'Три ПГ на кольцевой сети водопровода предприятия Д-200 мм, 20-50 м',
    'Подразделение ФПС: ПЧ № 2, расстояние 1,9 км', 2, 3, 3, 310, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 12, '1031012', 1, '8', 'Котельная АО "Краснодарский завод металлоконструкций"', 'Ковалев С.Н.',
    'Генеральный директор Ткаченко Юрий Борисович, тел. (861) 235-08-44', '(861) 235-08-44',
    'Y', 'N', 'Y', 0, 'N', DATE '2012-06-18', 19, '1', '2309005840', 16, 1, 11, 3,
    17, 15, 1, '2', NULL, 'К', 123001, 2, 1.90, 620, 1964, '1',
    '2', 1, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    1, 1, 'Здание одноэтажное, кирпичное, II степени огнестойкости, кровля плоская мягкая (рулонная).',
    'ПГ на кольцевой сети водопровода предприятия Д-200 мм, 30 м',
    'Подразделение ФПС: ПЧ № 2, расстояние 1,9 км', NULL, NULL, 4, 6, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 13, '2701013', 14, '9', 'Гостиница "Кубань-Отель"', 'Петренко А.В.',
    'Директор Лысенко Марина Олеговна, тел. (861) 255-77-90', '(861) 255-77-90',
    'Y', 'N', 'N', 1, 'N', DATE '2012-07-09', 2, '1', '2310120936', 16, 1, 10, 1,
    17, 9, 1, '97', NULL, NULL, 123001, 1, 0.90, 7350, 1998, '9',
    '1', 0, 0, 1, 0, 0, 'N', 5, 'N', 'N', 'N',
    6, 3, 'Здание 9-этажное, монолитное железобетонное, I степени огнестойкости, кровля плоская эксплуатируемая, имеется подвал.',
    'ПГ на кольцевой сети водопровода Д-250 мм, ул. Рашпилевская, 95, 20 м',
    'Подразделение ФПС: ПЧ № 1, расстояние 0,9 км', NULL, NULL, NULL, 260, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 14, '5011014', 5, '10', 'Кафе "Арарат"', 'Шевченко О.И.',
    'Индивидуальный предприниматель Саркисян Армен Гарегинович, тел. 8-918-341-22-17', '8-918-341-22-17',
    'Y', 'N', 'N', 0, 'N', DATE '2013-03-05', 10, '1', '230908421590', 16, 2, 22, 1,
    17, 6, 1, '58', NULL, NULL, 123001, 1, 1.10, 310, 1956, '1',
    '3', 1, 1, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    3, 1, 'Здание одноэтажное, кирпичное, III степени огнестойкости, кровля скатная шиферная.',
    'ПГ на кольцевой сети водопровода Д-150 мм, ул. Гоголя, 60, 30 м',
    'Подразделение ФПС: ПЧ № 1, расстояние 1,1 км', NULL, NULL, NULL, 60, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 15, '4021015', 4, '11', 'Магазин "Хозтовары"', 'Петренко А.В.',
    'Индивидуальный предприниматель Литвиненко Татьяна Сергеевна, тел. 8-918-455-09-63', '8-918-455-09-63',
    'Y', 'N', 'N', 0, 'N', DATE '2013-03-18', 9, '1', '230811934768', 16, 2, 22, 1,
    17, 21, 2, '27', NULL, NULL, 123001, 15, 9.50, 180, 1990, '1',
    '3', 1, 1, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    3, 1, 'Здание одноэтажное, кирпичное, III степени огнестойкости, кровля скатная шиферная.',
    'ПГ на водопроводной сети ст-цы Елизаветинской Д-100 мм, ул. Ленина, 25, 40 м',
    'Подразделение ФПС: ПЧ № 15, расстояние 9,5 км', NULL, NULL, NULL, 12, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 16, '5021016', 5, '12', 'Шиномонтажная мастерская ИП Гончаренко Н.П.', 'Шевченко О.И.',
    'Индивидуальный предприниматель Гончаренко Николай Петрович, тел. 8-961-507-34-28', '8-961-507-34-28',
    'Y', 'N', 'N', 0, 'N', DATE '2013-04-01', 19, '1', '231205176001', 16, 1, 22, 1,
    17, 25, 3, '1А', NULL, NULL, 123001, 12, 7.20, 95, 2012, '1',
    '5', 0, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    4, 5, 'Здание одноэтажное, металлокаркасное, V степени огнестойкости, кровля скатная из профилированного листа.',
    'Наружное противопожарное водоснабжение отсутствует; ближайший ПГ ул. Шоссейная, 15, 400 м',
    'Подразделение ФПС: ПЧ № 12, расстояние 7,2 км', NULL, NULL, NULL, 4, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 17, '2721017', 15, '13', 'Многоквартирный жилой дом', 'Ковалев С.Н.',
    'Директор Бойко Денис Геннадьевич, тел. (861) 290-18-63', '(861) 290-18-63',
    'Y', 'N', 'N', 1, 'N', DATE '2013-02-06', 3, '1', '2312196401', 16, 6, 10, 1,
    35, 16, 1, '17', NULL, NULL, 123001, 6, 2.20, 15800, 2011, '16',
    '1', 0, 0, 1, 0, 0, 'N', 5, 'N', 'N', 'N',
    6, 3, 'Здание 16-этажное, монолитное железобетонное, I степени огнестойкости, кровля плоская эксплуатируемая, имеется подвал.',
    'ПГ на кольцевой сети водопровода Д-200 мм, пр-т Чекистов, 15, 35 м',
    'Подразделение ФПС: ПЧ № 6, расстояние 2,2 км', NULL, NULL, NULL, 620, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 18, '2721018', 15, '14', 'Многоквартирный жилой дом', 'Ковалев С.Н.',
    'Директор Бойко Денис Геннадьевич, тел. (861) 290-18-63', '(861) 290-18-63',
    'Y', 'N', 'N', 1, 'N', DATE '2013-02-06', 3, '1', '2312196401', 16, 6, 10, 1,
    35, 16, 1, '21', NULL, NULL, 123001, 6, 2.40, 12300, 2012, '16',
    '1', 0, 0, 1, 0, 0, 'N', 5, 'N', 'N', 'N',
    6, 3, 'Здание 16-этажное, монолитное железобетонное, I степени огнестойкости, кровля плоская эксплуатируемая, имеется подвал.',
    'ПГ на кольцевой сети водопровода Д-200 мм, пр-т Чекистов, 19, 30 м',
    'Подразделение ФПС: ПЧ № 6, расстояние 2,4 км', NULL, NULL, NULL, 480, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 19, '8021019', 8, '15', 'Здание МБУК "Дом культуры п. Знаменский"', 'Шевченко О.И.',
    'Директор Руденко Наталья Викторовна, тел. (861) 237-44-19', '(861) 237-44-19',
    'Y', 'N', 'N', 0, 'N', DATE '2012-05-11', 5, '1', '2311137756', 14, 3, 17, 3,
    17, 29, 5, '1', NULL, NULL, 123001, 14, 6.80, 1240, 1972, '2',
    '3', 1, 1, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    3, 1, 'Здание 2-этажное, кирпичное, III степени огнестойкости, кровля скатная шиферная.',
    'Пожарный водоем объемом 50 куб. м, ул. Природная, 3, 90 м',
    'Подразделение ФПС: ПЧ № 14, расстояние 6,8 км', NULL, NULL, NULL, 350, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 20, '6111020', 61, '16', 'Автостанция "Северная" ООО "Кубань-Автотранс"', 'Петренко А.В.',
    'Директор Коваленко Павел Иванович, тел. (861) 224-90-05', '(861) 224-90-05',
    'Y', 'N', 'N', 0, 'N', DATE '2012-10-15', 11, '1', '2308113924', 16, 1, 10, 2,
    17, 12, 1, '40', NULL, NULL, 123001, 5, 1.60, 980, 1983, '2',
    '2', 0, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    1, 1, 'Здание 2-этажное, кирпичное, II степени огнестойкости, кровля плоская мягкая (рулонная).',
    'ПГ на кольцевой сети водопровода Д-200 мм, ул. Дзержинского, 38, 25 м',
    'Подразделение ФПС: ПЧ № 5, расстояние 1,6 км', NULL, NULL, NULL, 300, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 21, '6121021', 61, '17', 'Автобусный парк ООО "Кубань-Автотранс"', 'Петренко А.В.',
    'Директор Коваленко Павел Иванович, тел. (861) 224-90-05', '(861) 224-90-05',
    'Y', 'N', 'Y', 0, 'N', DATE '2012-10-15', 19, '1', '2308113924', 16, 1, 10, 2,
    17, 17, 1, '8', NULL, NULL, 123001, 3, 2.50, 6400, 1977, '1',
    '3', 1, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    4, 5, 'Здание одноэтажное, металлокаркасное, III степени огнестойкости, кровля скатная из профилированного листа.',
    'Два ПГ на кольцевой сети водопровода Д-150 мм, пер. Угольный, 6 и 10, 30 и 45 м',
    'Подразделение ФПС: ПЧ № 3, расстояние 2,5 км', NULL, NULL, 5, 120, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 22, '2811022', 10, '18', 'Административное здание администрации Прикубанского внутригородского округа', 'Ковалев С.Н.',
    'Глава администрации Приходько Алексей Николаевич, тел. (861) 255-30-02', '(861) 255-30-02',
    'Y', 'Y', 'Y', 0, 'N', DATE '2012-03-01', 17, '1', '2309084560', 14, 3, 19, 3,
    9, 4, 1, '63', NULL, NULL, 123001, 1, 1.40, 3900, 1970, '4',
    '2', 0, 0, 1, 0, 0, 'N', 5, 'N', 'N', 'N',
    1, 1, 'Здание 4-этажное, кирпичное, II степени огнестойкости, кровля плоская мягкая (рулонная), имеется подвал.',
    'ПГ на кольцевой сети водопровода Д-200 мм, ул. Московская, 61, 25 м',
    'Подразделение ФПС: ПЧ № 1, расстояние 1,4 км', 3, 3, 6, 230, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 23, '1311023', 13, '19', 'Автозаправочная станция № 12 ООО "АЗС-Юг"', 'Шевченко О.И.',
    'Директор Назаренко Артём Сергеевич, тел. (861) 299-61-74', '(861) 299-61-74',
    'Y', 'N', 'Y', 0, 'N', DATE '2013-06-24', 19, '1', '2312073417', 16, 1, 10, 1,
    17, 20, 1, '48', NULL, NULL, 123001, 8, 3.40, 420, 2013, '1',
    '4', 0, 0, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    4, 5, 'Здание одноэтажное, металлокаркасное, IV степени огнестойкости, кровля скатная из профилированного листа.',
    'ПГ на кольцевой сети водопровода Д-150 мм, ул. Восточно-Кругликовская, 46, 70 м',
    'Подразделение ФПС: ПЧ № 8, расстояние 3,4 км', NULL, NULL, 4, 8, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 24, '2761024', 14, '20', 'Общежитие АО "Краснодарский завод металлоконструкций"', 'Ковалев С.Н.',
    'Генеральный директор Ткаченко Юрий Борисович, тел. (861) 235-08-44', '(861) 235-08-44',
    'Y', 'N', 'N', 1, 'N', DATE '2012-06-18', 2, '1', '2309005840', 16, 1, 11, 3,
    17, 15, 1, '8', NULL, NULL, 123001, 2, 2.10, 4350, 1971, '5',
    '2', 1, 0, 1, 0, 0, 'N', 1, 'N', 'N', 'N',
    1, 2, 'Здание 5-этажное, крупнопанельное, II степени огнестойкости, кровля плоская мягкая (рулонная), имеется подвал.',
    'ПГ на кольцевой сети водопровода Д-200 мм, ул. Трамвайная, 6, 30 м',
    'Подразделение ФПС: ПЧ № 2, расстояние 2,1 км', NULL, NULL, NULL, 290, 0);

INSERT INTO OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VAGN, REAL_KND, OBJCT_NAME, INSPEK, RUKOV, TELEFON,
    NADZOR_GPN, NADZOR_GO, NADZOR_CHS, KVO, ARJ, DATE_CREAT, VEDOM, RANK, INN, SOBSTV, OWNER, VID_ORG, VID_OB,
    VID_ORGANIZ1, ADR_COD, NP_COD, DOM, KORP, LITER, ADMRN_COD, PCHCOD_RW, DIST_PCH, AREA, CREATE_YEAR, ETAG,
    OGNEST, GAZ, CHERDAK, PODVAL, ADPI, PKB, TIMBERLINE, SOST_PODV, SOVM_PODV, PODV_PER_SG, ETAG_PER_SG,
    TYP_KROVL, ELSHIT, INFSTROEN, INFORM, VID_PO, KATEG_GO, TERR_GO, CLASS_CHS, LUDI, DETI)
VALUES (123001, 25, '4021025', 4, '21', 'Магазин "Продукты" ООО "Кубаньторг" п. Индустриальный', 'Петренко А.В.',
    'Генеральный директор Аветисян Рубен Суренович, тел. (861) 275-40-12', '(861) 275-40-12',
    'Y', 'N', 'N', 0, 'N', DATE '2013-01-22', 9, '1', '2312149271', 16, 1, 10, 1,
    17, 27, 4, '14', NULL, NULL, 123001, 11, 4.10, 210, 1986, '1',
    '3', 0, 1, 0, 0, 0, 'N', NULL, NULL, NULL, 'N',
    3, 1, 'Здание одноэтажное, кирпичное, III степени огнестойкости, кровля скатная шиферная.',
    'ПГ на водопроводной сети пос. Индустриального Д-100 мм, ул. Светлая, 12, 55 м',
    'Подразделение ФПС: ПЧ № 11, расстояние 4,1 км', NULL, NULL, NULL, 20, 0);

/* ==========================================================================
   6. Counted figures and generators
   ========================================================================== */

/* The department's counted objects, as the department settings recount them. */
UPDATE OB_NEED_DATA D SET
    OBJ_ALL_KND = (SELECT COUNT(DISTINCT O.ID_RAION || O.REAL_KND) FROM OBJCT O
                    WHERE O.ID_RAION = D.ID_RAION AND (O.ARJ = 'N' OR O.ARJ IS NULL) AND O.NADZOR_GPN = 'Y'),
    OBJ_HEALTH_KND = (SELECT COUNT(*) FROM OBJCT O
                    WHERE O.ID_RAION = D.ID_RAION AND (O.ARJ = 'N' OR O.ARJ IS NULL) AND O.NADZOR_GPN = 'Y'
                      AND LEFT(O.COD_IDENT, 3) IN ('230', '231', '232', '233', '234', '235', '236', '237')),
    OBJ_DEF_KND = (SELECT COUNT(*) FROM OBJCT O
                    WHERE O.ID_RAION = D.ID_RAION AND (O.ARJ = 'N' OR O.ARJ IS NULL) AND O.NADZOR_GPN = 'Y'
                      AND LEFT(O.COD_IDENT, 3) IN ('227', '228', '229', '238', '239', '241', '246', '247', '248')),
    OBJ_EDUC_KND = (SELECT COUNT(*) FROM OBJCT O
                    WHERE O.ID_RAION = D.ID_RAION AND (O.ARJ = 'N' OR O.ARJ IS NULL) AND O.NADZOR_GPN = 'Y'
                      AND LEFT(O.COD_IDENT, 3) IN ('191', '193', '171', '172', '173', '174', '175')),
    OBJ_HOSPICE_KND = (SELECT COUNT(*) FROM OBJCT O
                    WHERE O.ID_RAION = D.ID_RAION AND (O.ARJ = 'N' OR O.ARJ IS NULL) AND O.NADZOR_GPN = 'Y'
                      AND LEFT(O.COD_IDENT, 3) = '276')
WHERE D.ID_RAION = 123001 AND D.UNI = 1;

/* Generators: the last value used, so the program continues after it. */
SET GENERATOR GEN_RAION TO 1;
SET GENERATOR GEN_PUNKT_ID TO 5;
SET GENERATOR GEN_NADR_ID TO 30;
SET GENERATOR GEN_OB_ORGANIZ TO 16;
SET GENERATOR GEN_OBJCT_ID TO 25;
SET GENERATOR GEN_OBJCT TO 1025;

/* ==========================================================================
   7. Violations: kinds, regulations and stock wordings
   ========================================================================== */

/* Kinds of violations, a two-level tree per supervision type: groups
   (PARENT 0) and their kinds. Kind codes 1..99 fire safety, 201..280 civil
   defence, 301..380 emergencies; groups 101.., 281.., 381... The first kind
   of each type (1, 201, 301) is where the violations reference opens. */
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (101, 0, 'Организационные мероприятия', 'Организационные', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (1, 101, 'Инструкции о мерах пожарной безопасности', 'Инструкции', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (2, 101, 'Обучение мерам пожарной безопасности', 'Обучение', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (3, 101, 'Назначение лиц, ответственных за обеспечение пожарной безопасности', 'Ответственные лица', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (4, 101, 'Планы эвакуации, знаки пожарной безопасности и указатели', 'Планы и знаки', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (5, 101, 'Категорирование помещений по взрывопожарной и пожарной опасности', 'Категорирование', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (6, 101, 'Документация по пожарной безопасности объекта', 'Документация', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (102, 0, 'Пути эвакуации и эвакуационные выходы', 'Эвакуация', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (10, 102, 'Эвакуационные выходы и двери на путях эвакуации', 'Эвакуационные выходы', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (11, 102, 'Содержание путей эвакуации', 'Пути эвакуации', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (12, 102, 'Отделка стен, потолков и покрытия полов на путях эвакуации', 'Отделка путей эвакуации', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (13, 102, 'Эвакуационное освещение и фонари', 'Эвакуационное освещение', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (103, 0, 'Системы противопожарной защиты', 'Системы ПЗ', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (20, 103, 'Автоматическая пожарная сигнализация', 'АПС', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (21, 103, 'Система оповещения и управления эвакуацией людей при пожаре', 'СОУЭ', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (22, 103, 'Автоматические установки пожаротушения', 'АУПТ', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (23, 103, 'Системы противодымной вентиляции', 'Противодымная защита', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (24, 103, 'Техническое обслуживание систем противопожарной защиты', 'Обслуживание СПЗ', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (104, 0, 'Противопожарное водоснабжение', 'Водоснабжение', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (30, 104, 'Наружное противопожарное водоснабжение', 'Наружное водоснабжение', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (31, 104, 'Внутренний противопожарный водопровод', 'Внутренний водопровод', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (105, 0, 'Первичные средства пожаротушения', 'Первичные средства', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (35, 105, 'Огнетушители', 'Огнетушители', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (36, 105, 'Пожарные шкафы, щиты и пожарный инвентарь', 'Пожарный инвентарь', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (106, 0, 'Электроустановки', 'Электроустановки', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (40, 106, 'Электропроводка и электрооборудование', 'Электрооборудование', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (41, 106, 'Электронагревательные приборы и светильники', 'Приборы и светильники', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (107, 0, 'Противопожарные преграды и огнезащита', 'Преграды и огнезащита', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (45, 107, 'Противопожарные двери, перегородки и перекрытия', 'Противопожарные преграды', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (46, 107, 'Огнезащитная обработка строительных конструкций и материалов', 'Огнезащита', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (47, 107, 'Заделка проёмов, отверстий и кабельных проходок', 'Заделка проёмов', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (108, 0, 'Содержание территории, зданий и помещений', 'Содержание', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (50, 108, 'Территория, проезды и противопожарные расстояния', 'Территория и проезды', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (51, 108, 'Подвалы, чердаки и технические этажи', 'Подвалы и чердаки', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (52, 108, 'Хранение веществ и материалов', 'Хранение материалов', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (109, 0, 'Отопление и вентиляция', 'Отопление и вентиляция', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (55, 109, 'Печное отопление и теплогенерирующие агрегаты', 'Отопление', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (56, 109, 'Системы общеобменной вентиляции и кондиционирования', 'Вентиляция', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (110, 0, 'Пожароопасные работы, курение и открытый огонь', 'Пожароопасные работы', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (60, 110, 'Огневые и другие пожароопасные работы', 'Огневые работы', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (61, 110, 'Курение, применение открытого огня и пиротехники', 'Курение и открытый огонь', 1);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (281, 0, 'Планирование и организация гражданской обороны', 'Планирование ГО', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (201, 281, 'План гражданской обороны организации', 'План ГО', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (202, 281, 'Работники, уполномоченные на решение задач в области гражданской обороны', 'Уполномоченные на ГО', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (203, 281, 'Мероприятия по поддержанию устойчивого функционирования организации в военное время', 'Устойчивость функционирования', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (282, 0, 'Подготовка в области гражданской обороны', 'Подготовка в области ГО', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (210, 282, 'Обучение работников в области гражданской обороны', 'Обучение работников', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (211, 282, 'Учения, тренировки и учебно-материальная база', 'Учения и УМБ', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (283, 0, 'Защитные сооружения гражданской обороны', 'Защитные сооружения', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (220, 283, 'Содержание и эксплуатация защитных сооружений гражданской обороны', 'Содержание ЗС ГО', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (221, 283, 'Документация защитных сооружений гражданской обороны', 'Документация ЗС ГО', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (284, 0, 'Оповещение и информирование', 'Оповещение', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (230, 284, 'Локальные системы оповещения', 'Локальные системы', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (231, 284, 'Доведение сигналов гражданской обороны до работников', 'Доведение сигналов', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (285, 0, 'Средства индивидуальной защиты', 'СИЗ', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (240, 285, 'Накопление, хранение и выдача средств индивидуальной защиты', 'Накопление СИЗ', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (286, 0, 'Нештатные формирования по обеспечению выполнения мероприятий по гражданской обороне', 'НФГО', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (250, 286, 'Создание, оснащение и подготовка нештатных формирований', 'Создание НФГО', 2);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (381, 0, 'Планирование мероприятий по предупреждению и ликвидации чрезвычайных ситуаций', 'Планирование', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (301, 381, 'План действий по предупреждению и ликвидации чрезвычайных ситуаций', 'План действий', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (302, 381, 'Комиссия по предупреждению и ликвидации ЧС и обеспечению пожарной безопасности', 'КЧС и ОПБ', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (382, 0, 'Подготовка к действиям в чрезвычайных ситуациях', 'Подготовка к ЧС', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (310, 382, 'Обучение работников действиям в чрезвычайных ситуациях', 'Обучение работников', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (311, 382, 'Учения и тренировки по действиям в чрезвычайных ситуациях', 'Учения и тренировки', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (383, 0, 'Оповещение и информирование о чрезвычайных ситуациях', 'Оповещение', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (320, 383, 'Системы оповещения о чрезвычайных ситуациях', 'Системы оповещения', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (321, 383, 'Сбор и обмен информацией о чрезвычайных ситуациях', 'Обмен информацией', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (384, 0, 'Резервы финансовых и материальных ресурсов', 'Резервы', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (330, 384, 'Создание и использование резервов для ликвидации чрезвычайных ситуаций', 'Создание резервов', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (385, 0, 'Аварийно-спасательные службы и формирования', 'АСС и АСФ', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (340, 385, 'Создание, аттестация и готовность аварийно-спасательных формирований', 'АСФ', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (386, 0, 'Защита работников и объектов от чрезвычайных ситуаций', 'Защита от ЧС', 3);
INSERT INTO AGS_VID_MEROPR (COD, PARENT, NAME, NAME1, TYP_NADZOR) VALUES (350, 386, 'Мероприятия по защите работников и территории объекта', 'Защитные мероприятия', 3);

/* Regulations. NOM 1 stands for "another document" named only in the full
   reference; the reference window and the wording lists leave it out.
   ADRES_O / ADRES_I: the document's page in the information system of
   fire-safety regulations; civil-defence and emergency regulations are shown
   by the outside viewer by the name after "N". */
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (1, 'Иной документ', 'Иной нормативный правовой акт (указывается в полном наименовании документа)', 1, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (2, 'ППР в РФ', 'Правила противопожарного режима в Российской Федерации, утверждённые постановлением Правительства Российской Федерации от 16.09.2020 № 1479', 1, 'ppr_1479/index.htm', 'doc_ppr_1479');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (3, '69-ФЗ', 'Федеральный закон от 21.12.1994 № 69-ФЗ «О пожарной безопасности»', 1, 'fz_69/index.htm', 'doc_fz_69');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (4, '123-ФЗ', 'Федеральный закон от 22.07.2008 № 123-ФЗ «Технический регламент о требованиях пожарной безопасности»', 1, 'fz_123/index.htm', 'doc_fz_123');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (5, 'СП 1.13130.2020', 'Свод правил СП 1.13130.2020 «Системы противопожарной защиты. Эвакуационные пути и выходы»', 1, 'sp_1_13130_2020/index.htm', 'doc_sp1');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (6, 'СП 2.13130.2020', 'Свод правил СП 2.13130.2020 «Системы противопожарной защиты. Обеспечение огнестойкости объектов защиты»', 1, 'sp_2_13130_2020/index.htm', 'doc_sp2');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (7, 'СП 3.13130.2009', 'Свод правил СП 3.13130.2009 «Системы противопожарной защиты. Система оповещения и управления эвакуацией людей при пожаре. Требования пожарной безопасности»', 1, 'sp_3_13130_2009/index.htm', 'doc_sp3');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (8, 'СП 4.13130.2013', 'Свод правил СП 4.13130.2013 «Системы противопожарной защиты. Ограничение распространения пожара на объектах защиты. Требования к объёмно-планировочным и конструктивным решениям»', 1, 'sp_4_13130_2013/index.htm', 'doc_sp4');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (9, 'СП 7.13130.2013', 'Свод правил СП 7.13130.2013 «Отопление, вентиляция и кондиционирование. Требования пожарной безопасности»', 1, 'sp_7_13130_2013/index.htm', 'doc_sp7');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (10, 'СП 8.13130.2020', 'Свод правил СП 8.13130.2020 «Системы противопожарной защиты. Наружное противопожарное водоснабжение. Требования пожарной безопасности»', 1, 'sp_8_13130_2020/index.htm', 'doc_sp8');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (11, 'СП 10.13130.2020', 'Свод правил СП 10.13130.2020 «Системы противопожарной защиты. Внутренний противопожарный водопровод. Нормы и правила проектирования»', 1, 'sp_10_13130_2020/index.htm', 'doc_sp10');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (12, 'СП 484.1311500.2020', 'Свод правил СП 484.1311500.2020 «Системы противопожарной защиты. Системы пожарной сигнализации и автоматизация систем противопожарной защиты. Нормы и правила проектирования»', 1, 'sp_484/index.htm', 'doc_sp484');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (13, 'СП 485.1311500.2020', 'Свод правил СП 485.1311500.2020 «Системы противопожарной защиты. Установки пожаротушения автоматические. Нормы и правила проектирования»', 1, 'sp_485/index.htm', 'doc_sp485');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (14, 'СП 486.1311500.2020', 'Свод правил СП 486.1311500.2020 «Системы противопожарной защиты. Перечень зданий, сооружений, помещений и оборудования, подлежащих защите автоматическими установками пожаротушения и системами пожарной сигнализации. Требования пожарной безопасности»', 1, 'sp_486/index.htm', 'doc_sp486');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (15, 'Приказ МЧС № 806', 'Приказ МЧС России от 18.11.2021 № 806 «Об определении Порядка, видов, сроков обучения лиц, осуществляющих трудовую или служебную деятельность в организациях, по программам противопожарного инструктажа, требований к содержанию указанных программ и категорий лиц, проходящих обучение по дополнительным профессиональным программам в области пожарной безопасности»', 1, 'prikaz_806/index.htm', 'doc_p806');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (16, 'ПУЭ', 'Правила устройства электроустановок (седьмое издание)', 1, 'pue_7/index.htm', 'doc_pue');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (17, 'ГОСТ 12.4.026-2015', 'ГОСТ 12.4.026-2015 «Система стандартов безопасности труда. Цвета сигнальные, знаки безопасности и разметка сигнальная. Назначение и правила применения»', 1, 'gost_12_4_026/index.htm', 'doc_gost_znaki');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (18, 'СП 6.13130.2021', 'Свод правил СП 6.13130.2021 «Системы противопожарной защиты. Электроустановки низковольтные. Требования пожарной безопасности»', 1, 'sp_6_13130_2021/index.htm', 'doc_sp6');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (19, 'СП 9.13130.2009', 'Свод правил СП 9.13130.2009 «Техника пожарная. Огнетушители. Требования к эксплуатации»', 1, 'sp_9_13130_2009/index.htm', 'doc_sp9');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (20, 'СП 12.13130.2009', 'Свод правил СП 12.13130.2009 «Определение категорий помещений, зданий и наружных установок по взрывопожарной и пожарной опасности»', 1, 'sp_12_13130_2009/index.htm', 'doc_sp12');
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (31, 'ФЗ N 28-ФЗ', 'Федеральный закон от 12.02.1998 № 28-ФЗ «О гражданской обороне»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (32, 'ПП РФ N 804', 'Постановление Правительства Российской Федерации от 26.11.2007 № 804 «Об утверждении Положения о гражданской обороне в Российской Федерации»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (33, 'ПП РФ N 841', 'Постановление Правительства Российской Федерации от 02.11.2000 № 841 «Об утверждении Положения о подготовке населения в области гражданской обороны»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (34, 'ПП РФ N 1309', 'Постановление Правительства Российской Федерации от 29.11.1999 № 1309 «О Порядке создания убежищ и иных объектов гражданской обороны»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (35, 'Приказ МЧС N 583', 'Приказ МЧС России от 15.12.2002 № 583 «Об утверждении и введении в действие Правил эксплуатации защитных сооружений гражданской обороны»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (36, 'Приказ МЧС N 687', 'Приказ МЧС России от 14.11.2008 № 687 «Об утверждении Положения об организации и ведении гражданской обороны в муниципальных образованиях и организациях»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (37, 'Приказ МЧС N 701', 'Приказ МЧС России от 18.12.2014 № 701 «Об утверждении Типового порядка создания нештатных формирований по обеспечению выполнения мероприятий по гражданской обороне»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (38, 'Приказ МЧС N 543', 'Приказ МЧС России от 01.10.2014 № 543 «Об утверждении Положения об организации обеспечения населения средствами индивидуальной защиты»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (39, 'СП N 88.13330.2014', 'Свод правил СП 88.13330.2014 «Защитные сооружения гражданской обороны»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (40, 'Приказ МЧС N 578', 'Приказ МЧС России № 578, Минцифры России № 365 от 31.07.2020 «Об утверждении Положения о системах оповещения населения»', 2, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (51, 'ФЗ N 68-ФЗ', 'Федеральный закон от 21.12.1994 № 68-ФЗ «О защите населения и территорий от чрезвычайных ситуаций природного и техногенного характера»', 3, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (52, 'ПП РФ N 794', 'Постановление Правительства Российской Федерации от 30.12.2003 № 794 «О единой государственной системе предупреждения и ликвидации чрезвычайных ситуаций»', 3, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (53, 'ПП РФ N 1485', 'Постановление Правительства Российской Федерации от 18.09.2020 № 1485 «Об утверждении Положения о подготовке граждан Российской Федерации, иностранных граждан и лиц без гражданства в области защиты от чрезвычайных ситуаций природного и техногенного характера»', 3, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (54, 'ПП РФ N 1340', 'Постановление Правительства Российской Федерации от 10.11.1996 № 1340 «О порядке создания и использования резервов материальных ресурсов для ликвидации чрезвычайных ситуаций природного и техногенного характера»', 3, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (55, 'ПП РФ N 334', 'Постановление Правительства Российской Федерации от 24.03.1997 № 334 «О Порядке сбора и обмена в Российской Федерации информацией в области защиты населения и территорий от чрезвычайных ситуаций природного и техногенного характера»', 3, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (56, 'ПП РФ N 1091', 'Постановление Правительства Российской Федерации от 22.12.2011 № 1091 «О некоторых вопросах аттестации аварийно-спасательных служб, аварийно-спасательных формирований, спасателей и граждан, приобретающих статус спасателя»', 3, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (57, 'Приказ МЧС N 578 (ЧС)', 'Приказ МЧС России № 578, Минцифры России № 365 от 31.07.2020 «Об утверждении Положения о системах оповещения населения»', 3, NULL, NULL);
INSERT INTO AGS_VID_DOC (NOM, NAIM, NAIM_FULL, TYP_NADZOR, ADRES_O, ADRES_I) VALUES (58, 'ФЗ N 116-ФЗ', 'Федеральный закон от 21.07.1997 № 116-ФЗ «О промышленной безопасности опасных производственных объектов»', 3, NULL, NULL);

/* Stock wordings delivered with the program (department 0), per supervision
   type and kind, with the regulation and the clause broken. VEDOM 0 holds
   for every class of functional fire hazard; other values only for objects
   of that class (1 Ф1.1, 2 Ф1.2, 3 Ф1.3, 5 Ф2.1, 9 Ф3.1, 10 Ф3.2, 12 Ф3.4,
   15 Ф4.1, 19 Ф5.1, 20 Ф5.2, 21 Ф5.3). */
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 1, 1, 'Не утверждена инструкция о мерах пожарной безопасности в отношении здания (сооружения) объекта защиты.', 2, 'п. 2 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 2, 1, 'Инструкция о мерах пожарной безопасности не содержит сведений, предусмотренных разделом XVIII Правил противопожарного режима в РФ (порядок содержания территории, эвакуационных путей, действия при пожаре).', 2, 'п. 2 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 3, 1, 'Не разработаны инструкции о мерах пожарной безопасности для каждого пожаровзрывоопасного и пожароопасного помещения производственного и складского назначения.', 2, 'п. 2 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 4, 1, 'На объекте защиты с массовым пребыванием людей отсутствует инструкция о действиях персонала по эвакуации людей при пожаре.', 2, 'п. 5 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 5, 1, 'Не проводятся не реже 1 раза в полугодие практические тренировки лиц, осуществляющих свою деятельность на объекте защиты с массовым пребыванием людей.', 2, 'п. 5 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 6, 1, 'В здании дошкольной образовательной организации не обеспечено наличие инструкции о порядке действий дежурного (ночного) персонала при пожаре.', 2, 'п. 5 Правил противопожарного режима в РФ', 1, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 7, 1, 'В гостинице (общежитии) не обеспечено наличие инструкции о порядке действий дежурного персонала при пожаре в ночное время.', 2, 'п. 5 Правил противопожарного режима в РФ', 2, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 8, 1, 'Не обеспечено наличие в помещении дежурного персонала инструкции о порядке действий при пожаре, списков работников и телефонов для вызова пожарной охраны.', 2, 'п. 9 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 9, 2, 'Допущены к работе лица, не прошедшие обучение мерам пожарной безопасности.', 2, 'п. 3 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 10, 2, 'Не проведён вводный противопожарный инструктаж с работниками, принятыми на работу.', 15, 'п. 3 Порядка обучения, утв. приказом МЧС России от 18.11.2021 № 806', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 11, 2, 'Не проводится повторный противопожарный инструктаж работников не реже одного раза в год.', 15, 'п. 12 Порядка обучения, утв. приказом МЧС России от 18.11.2021 № 806', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 12, 2, 'Проведение противопожарных инструктажей не регистрируется в журнале учёта противопожарных инструктажей.', 15, 'п. 20 Порядка обучения, утв. приказом МЧС России от 18.11.2021 № 806', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 13, 2, 'Не утверждена программа противопожарного инструктажа, проводимого в организации.', 15, 'п. 4 Порядка обучения, утв. приказом МЧС России от 18.11.2021 № 806', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 14, 2, 'Лицо, ответственное за обеспечение пожарной безопасности, не прошло обучение по дополнительной профессиональной программе в области пожарной безопасности.', 15, 'п. 23 Порядка обучения, утв. приказом МЧС России от 18.11.2021 № 806', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 15, 2, 'С обучающимися общеобразовательной организации не проводятся занятия по изучению мер пожарной безопасности и действиям при пожаре.', 15, 'п. 10 Порядка обучения, утв. приказом МЧС России от 18.11.2021 № 806', 15, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 16, 3, 'Руководителем организации не назначено лицо, ответственное за обеспечение пожарной безопасности на объекте защиты.', 2, 'п. 4 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 17, 3, 'Не назначены лица, ответственные за пожарную безопасность отдельных помещений (цехов, складов, лабораторий).', 2, 'п. 4 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 18, 3, 'Руководитель организации не обеспечил соблюдение требований пожарной безопасности и выполнение предписаний органов государственного пожарного надзора.', 3, 'ст. 37 Федерального закона от 21.12.1994 № 69-ФЗ «О пожарной безопасности»', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 19, 3, 'Приказ о назначении ответственного за обеспечение пожарной безопасности не доведён до работников под подпись.', 2, 'п. 4 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 20, 4, 'На объекте защиты с массовым пребыванием людей отсутствуют планы эвакуации людей при пожаре.', 2, 'п. 36 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 21, 4, 'Планы эвакуации людей при пожаре не соответствуют требованиям ГОСТ 12.4.026-2015 (отсутствуют условные обозначения, не указано место нахождения «Вы находитесь здесь»).', 17, 'п. 5.2 ГОСТ 12.4.026-2015; п. 36 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 22, 4, 'Не обеспечено наличие знаков пожарной безопасности, обозначающих пути эвакуации и эвакуационные выходы.', 2, 'п. 6 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 23, 4, 'Не обозначены знаками пожарной безопасности места размещения первичных средств пожаротушения.', 2, 'п. 6 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 24, 4, 'В местах, где курение запрещено, не размещены знаки пожарной безопасности «Курение и пользование открытым огнём запрещено».', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «а»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 25, 4, 'В складских, производственных, административных и общественных помещениях отсутствуют таблички с номером телефона вызова пожарной охраны.', 2, 'п. 7 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 26, 4, 'Знаки пожарной безопасности на путях эвакуации размещены с нарушением требований ГОСТ 12.4.026-2015 (не видны из любой точки пути эвакуации).', 2, 'п. 6 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 27, 5, 'На дверях помещений производственного и складского назначения не обозначены их категории по взрывопожарной и пожарной опасности.', 2, 'п. 12 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 28, 5, 'Не определена категория по взрывопожарной и пожарной опасности помещений складского назначения.', 20, 'п. 5.1 СП 12.13130.2009', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 29, 5, 'На наружных установках не обозначены категории по взрывопожарной и пожарной опасности и классы зон по ПУЭ.', 2, 'п. 12 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 30, 5, 'Не определены классы зон в соответствии с главами 5, 7 и 8 Федерального закона № 123-ФЗ для производственных помещений.', 2, 'п. 12 Правил противопожарного режима в РФ', 19, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 31, 5, 'На дверях складских помещений не обозначены категория по взрывопожарной и пожарной опасности и класс зоны.', 2, 'п. 12 Правил противопожарного режима в РФ', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 32, 6, 'Не ведётся журнал эксплуатации систем противопожарной защиты.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 33, 6, 'Отсутствует исполнительная документация на установки и системы противопожарной защиты объекта.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 34, 6, 'Отсутствует декларация пожарной безопасности на объект защиты, для которого законодательством предусмотрена её разработка.', 4, 'ст. 64 Федерального закона от 22.07.2008 № 123-ФЗ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 35, 6, 'Отсутствует акт (протокол) проверки качества огнезащитной обработки строительных конструкций.', 2, 'п. 13 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 36, 6, 'Отсутствуют акты проверки работоспособности источников наружного противопожарного водоснабжения.', 2, 'п. 48 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 37, 10, 'Запоры (замки) на дверях эвакуационных выходов не обеспечивают возможность их свободного открывания изнутри без ключа.', 2, 'п. 26 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 38, 10, 'Двери на путях эвакуации открываются не по направлению выхода из здания.', 5, 'п. 4.2.6 СП 1.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 39, 10, 'Высота эвакуационного выхода в свету менее 1,9 м, ширина менее 0,8 м.', 5, 'п. 4.2.5 СП 1.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 40, 10, 'Помещение с одновременным пребыванием более 50 человек не имеет второго эвакуационного выхода.', 5, 'п. 4.2.1 СП 1.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 41, 10, 'На путях эвакуации устроены пороги, препятствующие свободной эвакуации людей.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «а»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 42, 10, 'Эвакуационный выход заблокирован (заперт на навесной замок, загромождён оборудованием).', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «в»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 43, 10, 'Двери эвакуационных выходов из поэтажных коридоров не оборудованы приспособлениями для самозакрывания и уплотнениями в притворах.', 5, 'п. 4.2.7 СП 1.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 44, 10, 'Демонтированы или заменены на глухие предусмотренные проектом двери эвакуационных выходов.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «д»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 45, 10, 'Ширина марша лестницы, предназначенной для эвакуации людей, менее требуемой нормами.', 5, 'п. 4.4.4 СП 1.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 46, 10, 'В здании дошкольной организации отсутствует второй эвакуационный выход со второго этажа.', 5, 'п. 5.2.1 СП 1.13130.2020', 1, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 47, 10, 'Двери эвакуационных выходов из учебных классов, рассчитанных на одновременное пребывание более 15 человек, открываются внутрь класса.', 5, 'п. 5.4.1 СП 1.13130.2020', 15, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 48, 10, 'Из торгового зала площадью более 150 кв. м предусмотрен только один эвакуационный выход.', 5, 'п. 7.1.5 СП 1.13130.2020', 9, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 49, 11, 'Загромождены мебелью, оборудованием и предметами эвакуационные пути и выходы (проходы, коридоры, лестничные площадки).', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «б»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 50, 11, 'В лестничной клетке размещены помещения (кладовые), не предусмотренные проектом.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «к»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 51, 11, 'Изменено направление открывания дверей, что ухудшает условия эвакуации людей.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «ж»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 52, 11, 'В коридорах и на путях эвакуации установлены жалюзи и раздвижные решётки, препятствующие эвакуации.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «з»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 53, 11, 'Не обеспечена исправность систем противодымной защиты и огнезащитных покрытий на путях эвакуации.', 2, 'п. 24 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 54, 11, 'Ширина горизонтального участка пути эвакуации менее 1,2 м при числе эвакуирующихся более 50 человек.', 5, 'п. 4.3.4 СП 1.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 55, 11, 'В многоквартирном жилом доме на лестничных площадках и в поэтажных коридорах хранятся вещи и мебель.', 2, 'п. 25 Правил противопожарного режима в РФ', 3, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 56, 11, 'В многоквартирном доме установлены дополнительные двери, изменяющие направление открывания, которые препятствуют выходу на незадымляемую лестничную клетку.', 2, 'п. 25 Правил противопожарного режима в РФ', 3, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 57, 11, 'В торговом зале проходы к эвакуационным выходам загромождены товаром и торговым оборудованием.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «и»)', 9, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 58, 11, 'В складском помещении не обеспечены проходы к эвакуационным выходам шириной не менее 1 м.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «б»)', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 59, 12, 'На путях эвакуации применены материалы отделки стен и потолков с более высокой пожарной опасностью, чем установлено нормами.', 4, 'ст. 134 Федерального закона от 22.07.2008 № 123-ФЗ, таблица 28', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 60, 12, 'В лестничной клетке выполнена облицовка стен горючими материалами.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «е»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 61, 12, 'Покрытие полов в общем коридоре выполнено из горючего линолеума без документов, подтверждающих класс пожарной опасности.', 4, 'ст. 134 Федерального закона от 22.07.2008 № 123-ФЗ, таблица 28', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 62, 12, 'В помещениях дошкольной организации для отделки стен применены горючие декоративные панели без сертификатов пожарной безопасности.', 4, 'ст. 134 Федерального закона от 22.07.2008 № 123-ФЗ', 1, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 63, 12, 'В зрительном зале отделка стен и потолка выполнена материалами класса пожарной опасности ниже КМ2.', 4, 'ст. 134 Федерального закона от 22.07.2008 № 123-ФЗ', 5, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 64, 12, 'На путях эвакуации размещены ковровые покрытия, не закреплённые к полу.', 2, 'п. 27 Правил противопожарного режима в РФ (подп. «е»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 65, 13, 'На объекте защиты с массовым пребыванием людей отсутствуют электрические фонари из расчёта 1 фонарь на 50 человек.', 2, 'п. 37 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 66, 13, 'Не обеспечено эвакуационное освещение путей эвакуации.', 5, 'п. 4.3.12 СП 1.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 67, 13, 'Световые оповещатели «Выход» над эвакуационными выходами находятся в неисправном состоянии (не горят).', 2, 'п. 36 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 68, 13, 'Светильники эвакуационного освещения не подключены к независимому источнику питания.', 16, 'п. 6.1.21 ПУЭ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 69, 13, 'Дежурный персонал гостиницы не обеспечен электрическими фонарями и средствами индивидуальной защиты органов дыхания.', 2, 'п. 37 Правил противопожарного режима в РФ', 2, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 70, 13, 'Дежурный (ночной) персонал дошкольной организации не обеспечен электрическими фонарями.', 2, 'п. 37 Правил противопожарного режима в РФ', 1, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 71, 20, 'Здание не оборудовано автоматической пожарной сигнализацией в соответствии с требованиями нормативных документов.', 14, 'п. 4.4 СП 486.1311500.2020, таблица 1', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 72, 20, 'Система автоматической пожарной сигнализации находится в неработоспособном состоянии.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 73, 20, 'Часть помещений здания не защищена пожарными извещателями (кладовые, подсобные помещения).', 12, 'п. 6.6.1 СП 484.1311500.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 74, 20, 'Пожарные извещатели установлены на расстоянии менее 0,5 м от светильников и вентиляционных решёток.', 12, 'п. 6.6.17 СП 484.1311500.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 75, 20, 'Прибор приёмно-контрольный пожарный размещён в помещении без круглосуточного пребывания дежурного персонала, сигналы не выведены на пульт.', 12, 'п. 7.1.3 СП 484.1311500.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 76, 20, 'Сигналы о срабатывании автоматической пожарной сигнализации в здании дошкольной организации не дублируются на пульт подразделения пожарной охраны без участия работников.', 4, 'ч. 7 ст. 83 Федерального закона от 22.07.2008 № 123-ФЗ', 1, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 77, 20, 'Сигналы о срабатывании системы пожарной сигнализации в здании школы не передаются на пульт подразделения пожарной охраны.', 4, 'ч. 7 ст. 83 Федерального закона от 22.07.2008 № 123-ФЗ', 15, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 78, 20, 'В здании поликлиники не обеспечена передача сигнала о пожаре на пульт подразделения пожарной охраны.', 4, 'ч. 7 ст. 83 Федерального закона от 22.07.2008 № 123-ФЗ', 12, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 79, 20, 'Пожарные извещатели закрашены, заклеены или закрыты защитными колпаками.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 80, 20, 'Производственное помещение категории В1–В4 не оборудовано автоматической пожарной сигнализацией.', 12, 'п. 6.2.1 СП 484.1311500.2020', 19, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 81, 20, 'Складское помещение площадью более 500 кв. м не защищено автоматической пожарной сигнализацией.', 14, 'п. 4.4 СП 486.1311500.2020, таблица 1', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 82, 20, 'Пространство за подвесным потолком с прокладкой кабелей не защищено пожарными извещателями.', 12, 'п. 6.6.3 СП 484.1311500.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 83, 21, 'Здание не оборудовано системой оповещения и управления эвакуацией людей при пожаре требуемого типа.', 7, 'п. 7 таблицы 2 СП 3.13130.2009', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 84, 21, 'Система оповещения и управления эвакуацией людей при пожаре находится в неисправном состоянии.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 85, 21, 'Звуковые сигналы системы оповещения не обеспечивают уровень звука, превышающий допустимый уровень постоянного шума на 15 дБА.', 7, 'п. 4.1 СП 3.13130.2009', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 86, 21, 'Речевые оповещатели не установлены в части помещений (санузлы, кладовые), оповещение людей не обеспечивается во всех помещениях.', 7, 'п. 3.3 СП 3.13130.2009', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 87, 21, 'Световые оповещатели «Выход» не включаются одновременно с основными оповещателями.', 7, 'п. 5.4 СП 3.13130.2009', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 88, 21, 'Здание дошкольной организации не оборудовано СОУЭ 2-го типа.', 7, 'таблица 2 СП 3.13130.2009', 1, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 89, 21, 'Здание общеобразовательной организации не оборудовано СОУЭ 3-го типа с речевым оповещением.', 7, 'таблица 2 СП 3.13130.2009', 15, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 90, 21, 'Здание торгового центра не оборудовано СОУЭ 4-го типа.', 7, 'таблица 2 СП 3.13130.2009', 9, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 91, 21, 'Здание гостиницы не оборудовано системой оповещения 3-го типа.', 7, 'таблица 2 СП 3.13130.2009', 2, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 92, 21, 'Не обеспечено дистанционное открывание запоров дверей эвакуационных выходов при включении СОУЭ.', 7, 'п. 3.1 СП 3.13130.2009', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 93, 22, 'Помещение не оборудовано автоматической установкой пожаротушения, предусмотренной нормами.', 14, 'п. 4.1 СП 486.1311500.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 94, 22, 'Автоматическая установка пожаротушения находится в неработоспособном состоянии (отключена).', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 95, 22, 'Оросители спринклерной установки окрашены (загрязнены), расстояние от оросителей до хранимых материалов менее 0,5 м.', 13, 'п. 6.2.4 СП 485.1311500.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 96, 22, 'Узел управления автоматической установкой пожаротушения не обеспечен схемой обвязки и табличками с указанием защищаемых помещений.', 2, 'п. 58 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 97, 22, 'Не обеспечено наличие запаса огнетушащего вещества (оросителей, модулей) автоматической установки пожаротушения.', 2, 'п. 55 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 98, 22, 'Складское помещение высотного стеллажного хранения не оборудовано автоматической установкой пожаротушения.', 14, 'п. 4.1 СП 486.1311500.2020, таблица 1', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 99, 22, 'Торговый центр общей площадью более 3500 кв. м не оборудован автоматической установкой пожаротушения.', 14, 'таблица 1 СП 486.1311500.2020', 9, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 100, 23, 'Коридор длиной более 15 м без естественного проветривания не оборудован системой вытяжной противодымной вентиляции.', 9, 'п. 7.2 СП 7.13130.2013', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 101, 23, 'Система противодымной вентиляции находится в неисправном состоянии.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 102, 23, 'Клапаны противодымной вентиляции и противопожарные нормально открытые клапаны не проверены на работоспособность.', 2, 'п. 42 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 103, 23, 'Не обеспечено автоматическое и дистанционное включение систем противодымной вентиляции при пожаре.', 9, 'п. 7.17 СП 7.13130.2013', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 104, 23, 'Торговый зал площадью более 800 кв. м без естественного проветривания не оборудован системой дымоудаления.', 9, 'п. 7.2 СП 7.13130.2013', 9, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 105, 24, 'Не организовано не реже 1 раза в квартал проведение проверки работоспособности систем противопожарной защиты с оформлением акта.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 106, 24, 'Не заключён договор на техническое обслуживание систем противопожарной защиты с организацией, имеющей лицензию.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 107, 24, 'Техническое обслуживание систем противопожарной защиты проводится без учёта инструкции изготовителя и проектной документации.', 2, 'п. 54 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 108, 24, 'Не обеспечено наличие запаса пожарных извещателей и оповещателей для замены вышедших из строя.', 2, 'п. 55 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 109, 24, 'Системы противопожарной защиты переведены с автоматического на ручной режим пуска без поста с круглосуточным дежурством.', 2, 'п. 56 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 110, 24, 'В помещении пожарного поста отсутствует инструкция о порядке действий дежурного персонала при получении сигнала о пожаре.', 2, 'п. 57 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 111, 30, 'Не обеспечена исправность источника наружного противопожарного водоснабжения (пожарный гидрант неисправен).', 2, 'п. 48 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 112, 30, 'Не проведена проверка работоспособности источников наружного противопожарного водоснабжения не реже 2 раз в год (весной и осенью).', 2, 'п. 48 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 113, 30, 'Отсутствуют указатели (объёмные со светильником или плоские со светоотражающим покрытием) места расположения пожарного гидранта.', 2, 'п. 49 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 114, 30, 'Крышка колодца пожарного гидранта завалена мусором, не обеспечен подъезд пожарной техники к гидранту.', 2, 'п. 48 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 115, 30, 'Расход воды на наружное пожаротушение здания не обеспечивается имеющимися источниками водоснабжения.', 10, 'п. 5.2 СП 8.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 116, 30, 'Пожарный водоём не утеплён, не очищен от снега и льда, подъезд к нему не обеспечен в зимнее время.', 2, 'п. 48 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 117, 30, 'На территории сельскохозяйственного объекта отсутствует источник наружного противопожарного водоснабжения.', 10, 'п. 8.9 СП 8.13130.2020', 21, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 118, 31, 'Не обеспечена исправность внутреннего противопожарного водопровода, не проводится проверка его работоспособности не реже 2 раз в год.', 2, 'п. 50 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 119, 31, 'Пожарные краны не укомплектованы пожарными рукавами, ручными пожарными стволами и вентилями.', 2, 'п. 50 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 120, 31, 'Пожарный рукав не присоединён к пожарному крану и стволу, не перекатывается на новую скатку не реже 1 раза в год.', 2, 'п. 50 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 121, 31, 'Здание не оборудовано внутренним противопожарным водопроводом, предусмотренным нормами.', 11, 'п. 4.1.1 СП 10.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 122, 31, 'На дверцах пожарных шкафов отсутствуют буквенный индекс «ПК», порядковый номер и номер телефона пожарной охраны.', 2, 'п. 50 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 123, 31, 'Не обеспечено наличие пломбы на вентиле пожарного крана.', 2, 'п. 51 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 124, 31, 'Насосная станция внутреннего противопожарного водопровода не обеспечена схемой обвязки, табличками и освещением.', 2, 'п. 52 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 125, 35, 'Объект защиты не обеспечен огнетушителями по нормам согласно разделу XIX и приложениям 1 и 2 Правил противопожарного режима в РФ.', 2, 'п. 60 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 126, 35, 'Не ведётся учёт наличия, периодического обслуживания и ремонта огнетушителей в журнале эксплуатации систем противопожарной защиты.', 2, 'п. 60 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 127, 35, 'Огнетушители не имеют порядковых номеров, нанесённых на корпус белой краской.', 2, 'п. 409 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 128, 35, 'Не проведена перезарядка огнетушителей по истечении срока, указанного в паспорте.', 2, 'п. 407 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 129, 35, 'Огнетушители размещены на высоте более 1,5 м от уровня пола до верхнего торца огнетушителя.', 2, 'п. 408 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 130, 35, 'Расстояние от возможного очага пожара до ближайшего огнетушителя превышает 20 м для помещений общественного назначения.', 2, 'п. 405 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 131, 35, 'Огнетушители не проходят ежеквартальный осмотр, отсутствуют пломбы на запорно-пусковых устройствах.', 2, 'п. 410 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 132, 35, 'Производственное помещение категории В не обеспечено огнетушителями требуемого ранга модельного очага.', 2, 'п. 60 Правил противопожарного режима в РФ', 19, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 133, 35, 'Складское помещение не обеспечено огнетушителями из расчёта не менее 2 огнетушителей на этаж.', 2, 'п. 60 Правил противопожарного режима в РФ', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 134, 35, 'Огнетушители, отправленные на перезарядку, не заменены соответствующим количеством заряженных огнетушителей.', 2, 'п. 465 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 135, 35, 'Огнетушители установлены в местах, где возможно воздействие прямых солнечных лучей и нагревательных приборов.', 19, 'п. 4.1.23 СП 9.13130.2009', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 136, 36, 'Пожарные шкафы не укомплектованы, на пожарных шкафах отсутствуют пломбы.', 2, 'п. 62 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 137, 36, 'Пожарный щит не укомплектован первичными средствами пожаротушения и немеханизированным пожарным инструментом согласно приложению 6.', 2, 'п. 63 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 138, 36, 'Ящики для песка не обеспечены запасом песка и совковой лопатой.', 2, 'п. 63 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 139, 36, 'Покрывала для изоляции очага возгорания хранятся не в водонепроницаемых закрывающихся футлярах.', 2, 'п. 64 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 140, 36, 'Территория сельскохозяйственного объекта не обеспечена пожарным щитом и бочкой с водой.', 2, 'п. 63 Правил противопожарного режима в РФ', 21, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 141, 36, 'Пожарные шкафы используются не по назначению (хранятся посторонние предметы).', 2, 'п. 62 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 142, 40, 'Эксплуатируются электропровода и кабели с видимыми нарушениями изоляции и со следами термического воздействия.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «а»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 143, 40, 'Используются розетки, рубильники и другие электроустановочные изделия с повреждениями.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «б»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 144, 40, 'Применяются нестандартные (самодельные) электрические электронагревательные приборы и удлинители.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «д»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 145, 40, 'Применяются некалиброванные плавкие вставки и другие самодельные аппараты защиты от перегрузки и короткого замыкания.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «е»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 146, 40, 'Под электрощитами и электродвигателями размещены горючие вещества и материалы.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «ж»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 147, 40, 'Допускается прокладка и эксплуатация электропроводов (кабелей) транзитом через пожароопасные зоны, а также по горючему основанию.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «з»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 148, 40, 'Соединения электропроводов выполнены скруткой без опрессовки, сварки или пайки.', 16, 'п. 2.1.21 ПУЭ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 149, 40, 'Электрощиты не закрыты, отсутствуют крышки распределительных коробок.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «м»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 150, 40, 'Кабельные линии систем противопожарной защиты выполнены кабелями, не сохраняющими работоспособность в условиях пожара.', 18, 'п. 4.5 СП 6.13130.2021', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 151, 40, 'В этажных щитках многоквартирного дома эксплуатируется электропроводка с повреждённой изоляцией.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «а»)', 3, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 152, 40, 'В складском помещении эксплуатируются светильники со снятыми колпаками (рассеивателями).', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «к»)', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 153, 40, 'Не проводятся замеры сопротивления изоляции электропроводки с оформлением протоколов.', 2, 'п. 367 Правил противопожарного режима в РФ', 19, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 154, 41, 'Эксплуатируются светильники со снятыми колпаками (рассеивателями), предусмотренными конструкцией.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «в»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 155, 41, 'Используются электроутюги, электроплитки, электрочайники без подставок из негорючих материалов.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «г»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 156, 41, 'Оставлены без присмотра включённые в электрическую сеть электронагревательные приборы.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «г»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 157, 41, 'Используются электронагревательные приборы, не имеющие устройств тепловой защиты.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «и»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 158, 41, 'В групповых помещениях дошкольной организации эксплуатируются светильники без защитных плафонов.', 2, 'п. 35 Правил противопожарного режима в РФ (подп. «в»)', 1, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 159, 41, 'По окончании рабочего времени в торговом помещении не обесточено электрооборудование, за исключением дежурного освещения и систем противопожарной защиты.', 2, 'п. 39 Правил противопожарного режима в РФ', 9, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 160, 45, 'Не обеспечена исправность механизмов самозакрывания противопожарных дверей.', 2, 'п. 14 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 161, 45, 'Противопожарные двери фиксируются в открытом положении (клиньями, подставками), что препятствует их закрыванию.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «ж»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 162, 45, 'Произведена перепланировка помещений с уменьшением зоны действия систем противопожарной защиты и пределов огнестойкости.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «к»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 163, 45, 'Помещение электрощитовой не отделено от смежных помещений противопожарными перегородками 1-го типа.', 8, 'п. 5.2.5 СП 4.13130.2013', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 164, 45, 'Двери в противопожарных перегородках не имеют сертификатов соответствия требованиям пожарной безопасности (заменены на обычные).', 8, 'п. 5.2.6 СП 4.13130.2013', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 165, 45, 'В противопожарной стене выполнены проёмы, не заполненные противопожарными дверями (воротами).', 4, 'ст. 88 Федерального закона от 22.07.2008 № 123-ФЗ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 166, 45, 'Складское помещение категории В не отделено от остальных помещений противопожарными перегородками.', 8, 'п. 5.1.2 СП 4.13130.2013', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 167, 45, 'Кухня предприятия общественного питания не отделена от обеденного зала противопожарной перегородкой.', 8, 'п. 5.2.1 СП 4.13130.2013', 10, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 168, 46, 'Не организована проверка состояния огнезащитного покрытия строительных конструкций и инженерного оборудования в соответствии с инструкцией изготовителя.', 2, 'п. 13 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 169, 46, 'Деревянные конструкции чердачного помещения не обработаны огнезащитным составом.', 2, 'п. 13 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 170, 46, 'Огнезащитное покрытие металлических конструкций имеет повреждения (отслоения), не восстановлено.', 2, 'п. 13 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 171, 46, 'Фактический предел огнестойкости несущих металлических конструкций не соответствует требуемому.', 6, 'п. 5.2.3 СП 2.13130.2020', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 172, 46, 'Ткани занавесов и драпировок в зрительном зале не обработаны огнезащитным составом.', 2, 'п. 13 Правил противопожарного режима в РФ', 5, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 173, 46, 'Деревянные конструкции сценической коробки актового зала школы не обработаны огнезащитным составом.', 2, 'п. 13 Правил противопожарного режима в РФ', 15, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 174, 47, 'Не выполнена заделка негорючими материалами отверстий и зазоров в местах пересечения противопожарных преград кабелями и трубопроводами.', 2, 'п. 14 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 175, 47, 'Кабельные проходки через перекрытия не заполнены огнестойкими материалами.', 2, 'п. 14 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 176, 47, 'Места прохода инженерных коммуникаций через противопожарные перегородки не обеспечивают требуемый предел огнестойкости.', 8, 'п. 5.2.4 СП 4.13130.2013', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 177, 47, 'В многоквартирном доме не заделаны отверстия в перекрытиях в местах прохода стояков водоснабжения и канализации.', 2, 'п. 14 Правил противопожарного режима в РФ', 3, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 178, 50, 'Не производится своевременная очистка территории объекта от горючих отходов, мусора, тары и сухой растительности.', 2, 'п. 67 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 179, 50, 'Противопожарные расстояния между зданиями используются для складирования материалов, оборудования и стоянки транспорта.', 2, 'п. 71 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 180, 50, 'Дороги, проезды и подъезды к зданиям и источникам противопожарного водоснабжения не содержатся в исправном состоянии и свободными для проезда пожарной техники.', 2, 'п. 71 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 181, 50, 'На территории объекта разводятся костры, сжигаются отходы и тара.', 2, 'п. 77 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 182, 50, 'Не произведён покос травы на территории сельскохозяйственного объекта, прилегающей к зданиям.', 2, 'п. 67 Правил противопожарного режима в РФ', 21, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 183, 50, 'Не обеспечен подъезд пожарных автомобилей к зданию с продольной стороны.', 8, 'п. 8.1 СП 4.13130.2013', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 184, 50, 'Установлены шлагбаумы и ворота без обеспечения возможности их открывания для проезда пожарной техники.', 2, 'п. 74 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 185, 50, 'На территории, прилегающей к торговому центру, организована стоянка автотранспорта на проездах для пожарной техники.', 2, 'п. 71 Правил противопожарного режима в РФ', 9, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 186, 51, 'Чердачное помещение используется для хранения продукции, оборудования, мебели и других предметов.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «б»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 187, 51, 'В подвальном помещении организованы мастерские и склады горючих материалов.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «б»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 188, 51, 'Двери чердачного помещения и технического этажа не закрыты на замок, отсутствует информация о месте хранения ключей.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «в»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 189, 51, 'Окна чердачного помещения не остеклены, слуховые окна открыты.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «г»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 190, 51, 'В подвале многоквартирного дома хранятся горючие материалы и личные вещи жильцов.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «б»)', 3, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 191, 51, 'Люки выхода на кровлю многоквартирного дома заварены, выход на кровлю невозможен.', 2, 'п. 16 Правил противопожарного режима в РФ', 3, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 192, 52, 'Допускается хранение и применение в подвальных и цокольных этажах легковоспламеняющихся и горючих жидкостей, баллонов с горючими газами.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «а»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 193, 52, 'Стеллажное хранение материалов на складе осуществляется без соблюдения расстояния 0,5 м от светильников до хранящихся товаров.', 2, 'п. 345 Правил противопожарного режима в РФ', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 194, 52, 'На складе хранятся вещества и материалы без учёта их пожароопасных физико-химических свойств (совместное хранение).', 2, 'п. 346 Правил противопожарного режима в РФ', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 195, 52, 'Используемая специальная одежда, загрязнённая маслами, хранится в рабочих помещениях не в металлических шкафах.', 2, 'п. 20 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 196, 52, 'В производственном помещении хранятся ЛВЖ и ГЖ в количестве, превышающем сменную потребность.', 2, 'п. 21 Правил противопожарного режима в РФ', 19, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 197, 52, 'Использованный обтирочный материал не собирается в закрывающиеся металлические ёмкости.', 2, 'п. 21 Правил противопожарного режима в РФ', 19, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 198, 52, 'В торговом зале хранятся и реализуются горючие товары в аэрозольной упаковке вне отдельного оборудованного места.', 2, 'п. 390 Правил противопожарного режима в РФ', 9, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 199, 52, 'Под лестничными маршами и на лестничных площадках размещены кладовые и хранятся горючие материалы.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «д»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 200, 55, 'Перед началом отопительного сезона печи и другие отопительные приборы не проверены и не отремонтированы.', 2, 'п. 81 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 201, 55, 'Эксплуатируются печи и отопительные приборы с трещинами, неисправными дверцами и недостаточной разделкой.', 2, 'п. 81 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 202, 55, 'Отсутствует предтопочный лист из негорючего материала размером не менее 0,5 х 0,7 м.', 2, 'п. 84 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 203, 55, 'Не производится очистка дымоходов и печей от сажи перед началом и в течение отопительного сезона.', 2, 'п. 82 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 204, 55, 'Печи оставлены без присмотра во время топки, топка печей не прекращается за 2 часа до окончания работы.', 2, 'п. 85 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 205, 55, 'Расстояние от отопительных приборов до горючих конструкций и материалов менее нормативного.', 9, 'п. 5.23 СП 7.13130.2013', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 206, 55, 'На сельскохозяйственном объекте эксплуатируются самодельные отопительные приборы.', 2, 'п. 86 Правил противопожарного режима в РФ', 21, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 207, 56, 'Не проводится очистка вентиляционных камер, циклонов, фильтров и воздуховодов от горючих отходов.', 2, 'п. 42 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 208, 56, 'Вентиляционные камеры используются для хранения материалов и оборудования.', 2, 'п. 43 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 209, 56, 'Не проводится очистка вытяжных устройств (шкафов, окрасочных, сушильных камер), воздуховодов над кухонным оборудованием от жировых отложений.', 2, 'п. 42 Правил противопожарного режима в РФ', 10, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 210, 56, 'Противопожарные клапаны в воздуховодах общеобменной вентиляции не установлены в местах пересечения противопожарных преград.', 9, 'п. 6.2 СП 7.13130.2013', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 211, 56, 'Вытяжные каналы и отверстия вентиляции закрыты (заклеены) и используются для подключения газовых отопительных приборов.', 2, 'п. 43 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 212, 60, 'Огневые работы проводятся без оформления наряда-допуска.', 2, 'п. 372 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 213, 60, 'Место проведения огневых работ не обеспечено первичными средствами пожаротушения (огнетушитель, ящик с песком, ведро с водой).', 2, 'п. 357 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 214, 60, 'Горючие вещества и материалы не удалены от места проведения огневых работ на расстояние не менее 10 м.', 2, 'п. 361 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 215, 60, 'По окончании огневых работ не обеспечен контроль места их проведения в течение не менее 4 часов.', 2, 'п. 370 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 216, 60, 'Газовые баллоны для газосварочных работ хранятся в помещении без специальных шкафов.', 2, 'п. 364 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 217, 60, 'Проведение огневых работ на пожаровзрывоопасном оборудовании осуществляется без его предварительной очистки и пропарки.', 2, 'п. 355 Правил противопожарного режима в РФ', 19, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 218, 60, 'Лица, проводящие огневые работы, не прошли обучение мерам пожарной безопасности по соответствующей программе.', 2, 'п. 375 Правил противопожарного режима в РФ', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 219, 61, 'Допускается курение в помещениях и на территории объекта вне специально отведённых мест.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «а»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 220, 61, 'Место для курения не обозначено знаком «Место для курения», не оборудовано ёмкостью для окурков.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «а»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 221, 61, 'Используются пиротехнические изделия, свечи и хлопушки в помещениях с массовым пребыванием людей.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «и»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 222, 61, 'Курение на территории дошкольной образовательной организации не запрещено, не установлены знаки запрета.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «а»)', 1, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 223, 61, 'Не обеспечен запрет курения на территории общеобразовательной организации.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «а»)', 15, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 224, 61, 'В складском помещении отсутствуют знаки запрета курения и пользования открытым огнём.', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «а»)', 20, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 225, 61, 'Для обогрева помещений и отогревания замёрзших труб используется открытый огонь (паяльные лампы, факелы).', 2, 'п. 16 Правил противопожарного режима в РФ (подп. «е»)', 0, 1);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 226, 201, 'Организацией не разработан и не утверждён план гражданской обороны.', 31, 'п. 1 ст. 9 Федерального закона от 12.02.1998 № 28-ФЗ «О гражданской обороне»', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 227, 201, 'План гражданской обороны организации не согласован с органом местного самоуправления и Главным управлением МЧС России по субъекту.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 228, 201, 'План гражданской обороны не корректируется ежегодно, сведения в нём не соответствуют действительности.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 229, 201, 'Не разработан план приведения в готовность гражданской обороны организации.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 230, 201, 'Не определён перечень мероприятий по гражданской обороне, выполняемых организацией.', 32, 'п. 6 Положения о гражданской обороне в РФ, утв. постановлением Правительства РФ от 26.11.2007 № 804', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 231, 201, 'Отсутствуют расчёты и приложения к плану гражданской обороны (схемы оповещения, календарный план).', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 232, 202, 'Не создано (не назначено) структурное подразделение (работник), уполномоченное на решение задач в области гражданской обороны.', 31, 'п. 2 ст. 9 Федерального закона от 12.02.1998 № 28-ФЗ «О гражданской обороне»', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 233, 202, 'Работник, уполномоченный на решение задач в области гражданской обороны, не прошёл обучение в учебно-методическом центре по ГО и ЧС.', 36, 'п. 13 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 234, 202, 'Отсутствует функциональная обязанность работника, уполномоченного на решение задач в области ГО.', 36, 'п. 13 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 235, 202, 'Руководитель организации не прошёл повышение квалификации в области гражданской обороны.', 36, 'п. 10 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 236, 203, 'Не планируются мероприятия по поддержанию устойчивого функционирования организации в военное время.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 237, 203, 'Не проведено категорирование организации по гражданской обороне (отсутствуют сведения о присвоенной категории).', 32, 'п. 4 Положения о гражданской обороне в РФ, утв. постановлением Правительства РФ от 26.11.2007 № 804', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 238, 203, 'Не создан страховой фонд документации организации.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 239, 203, 'Не предусмотрено создание запасов материально-технических, продовольственных и медицинских средств в целях ГО.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 240, 210, 'Работники организации не проходят курсовое обучение в области гражданской обороны.', 33, 'п. 4 Положения о подготовке населения в области ГО, утв. постановлением Правительства РФ от 02.11.2000 № 841', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 241, 210, 'Не разработана и не утверждена программа курсового обучения работников в области гражданской обороны.', 33, 'п. 5 Положения о подготовке населения в области ГО, утв. постановлением Правительства РФ от 02.11.2000 № 841', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 242, 210, 'Не проводится вводный инструктаж по гражданской обороне с вновь принятыми работниками.', 33, 'п. 4 Положения о подготовке населения в области ГО, утв. постановлением Правительства РФ от 02.11.2000 № 841', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 243, 210, 'Отсутствуют журналы учёта проведения занятий по гражданской обороне.', 33, 'п. 4 Положения о подготовке населения в области ГО, утв. постановлением Правительства РФ от 02.11.2000 № 841', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 244, 210, 'В общеобразовательной организации не организовано обучение обучающихся по курсу «Основы безопасности жизнедеятельности» в части ГО.', 33, 'п. 5 Положения о подготовке населения в области ГО, утв. постановлением Правительства РФ от 02.11.2000 № 841', 15, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 245, 211, 'В организации не проводятся учения и тренировки по гражданской обороне.', 33, 'п. 5 Положения о подготовке населения в области ГО, утв. постановлением Правительства РФ от 02.11.2000 № 841', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 246, 211, 'Не создана учебно-материальная база для подготовки работников в области гражданской обороны (уголок ГО).', 33, 'п. 5 Положения о подготовке населения в области ГО, утв. постановлением Правительства РФ от 02.11.2000 № 841', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 247, 211, 'Не проводится пропаганда знаний в области гражданской обороны среди работников.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 248, 211, 'Не проводятся командно-штабные учения (тренировки) с руководящим составом организации.', 33, 'п. 5 Положения о подготовке населения в области ГО, утв. постановлением Правительства РФ от 02.11.2000 № 841', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 249, 220, 'Защитное сооружение гражданской обороны не поддерживается в состоянии постоянной готовности к приёму укрываемых.', 35, 'п. 1.2 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 250, 220, 'Помещения защитного сооружения ГО, используемые в мирное время, загромождены и не могут быть освобождены в установленный срок.', 35, 'п. 3.2.1 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 251, 220, 'Защитно-герметические двери и ставни убежища неисправны, не обеспечивают герметичность.', 35, 'п. 3.2.9 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 252, 220, 'Фильтровентиляционное оборудование убежища находится в неисправном состоянии.', 35, 'п. 3.2.4 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 253, 220, 'Не проводятся плановые осмотры защитного сооружения гражданской обороны.', 35, 'п. 3.4.1 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 254, 220, 'Входы и аварийные выходы защитного сооружения ГО загромождены, отсутствуют указатели.', 35, 'п. 3.2.10 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 255, 220, 'Защитное сооружение не обеспечено системами водоснабжения и канализации, предусмотренными проектом.', 39, 'п. 5.2.1 СП 88.13330.2014', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 256, 220, 'Не обеспечена сохранность защитного сооружения гражданской обороны.', 34, 'п. 4 Порядка создания убежищ и иных объектов ГО, утв. постановлением Правительства РФ от 29.11.1999 № 1309', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 257, 221, 'Отсутствует паспорт защитного сооружения гражданской обороны.', 35, 'п. 3.5.1 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 258, 221, 'Не ведётся журнал проверки состояния защитного сооружения ГО.', 35, 'п. 3.5.2 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 259, 221, 'Отсутствуют план защитного сооружения с указанием систем и схемы инженерных сетей.', 35, 'п. 3.5.1 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 260, 221, 'Не назначена группа (звено) по обслуживанию защитного сооружения гражданской обороны.', 35, 'п. 3.4.2 Правил эксплуатации защитных сооружений ГО, утв. приказом МЧС России от 15.12.2002 № 583', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 261, 230, 'Организация, эксплуатирующая опасный производственный объект, не создала локальную систему оповещения.', 40, 'п. 14 Положения о системах оповещения населения, утв. приказом МЧС России № 578, Минцифры России № 365 от 31.07.2020', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 262, 230, 'Локальная система оповещения не поддерживается в состоянии постоянной готовности, проверки не проводятся.', 40, 'п. 27 Положения о системах оповещения населения, утв. приказом МЧС России № 578, Минцифры России № 365 от 31.07.2020', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 263, 230, 'Локальная система оповещения не сопряжена с региональной автоматизированной системой централизованного оповещения.', 40, 'п. 14 Положения о системах оповещения населения, утв. приказом МЧС России № 578, Минцифры России № 365 от 31.07.2020', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 264, 230, 'Не обеспечено проведение комплексных проверок готовности системы оповещения 2 раза в год.', 40, 'п. 27 Положения о системах оповещения населения, утв. приказом МЧС России № 578, Минцифры России № 365 от 31.07.2020', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 265, 231, 'Не организовано доведение сигналов гражданской обороны до работников организации.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 266, 231, 'Отсутствует схема оповещения руководящего состава и работников организации.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 267, 231, 'Отсутствуют памятки работникам о действиях по сигналам гражданской обороны.', 36, 'п. 16 Положения об организации и ведении ГО в МО и организациях, утв. приказом МЧС России от 14.11.2008 № 687', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 268, 240, 'Организация не обеспечила накопление средств индивидуальной защиты для работников.', 38, 'п. 2 Положения об организации обеспечения населения СИЗ, утв. приказом МЧС России от 01.10.2014 № 543', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 269, 240, 'Средства индивидуальной защиты хранятся с нарушением установленных условий хранения.', 38, 'п. 16 Положения об организации обеспечения населения СИЗ, утв. приказом МЧС России от 01.10.2014 № 543', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 270, 240, 'Не проводятся лабораторные испытания средств индивидуальной защиты с истекающим сроком хранения.', 38, 'п. 16 Положения об организации обеспечения населения СИЗ, утв. приказом МЧС России от 01.10.2014 № 543', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 271, 240, 'Не определён порядок выдачи средств индивидуальной защиты работникам (отсутствуют пункты выдачи).', 38, 'п. 11 Положения об организации обеспечения населения СИЗ, утв. приказом МЧС России от 01.10.2014 № 543', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 272, 240, 'Медицинская организация не обеспечила создание запасов медицинских средств индивидуальной защиты.', 38, 'п. 2 Положения об организации обеспечения населения СИЗ, утв. приказом МЧС России от 01.10.2014 № 543', 12, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 273, 250, 'Организацией не созданы нештатные формирования по обеспечению выполнения мероприятий по гражданской обороне.', 37, 'п. 3 Типового порядка создания НФГО, утв. приказом МЧС России от 18.12.2014 № 701', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 274, 250, 'Нештатные формирования не оснащены специальной техникой, оборудованием и снаряжением.', 37, 'п. 7 Типового порядка создания НФГО, утв. приказом МЧС России от 18.12.2014 № 701', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 275, 250, 'Личный состав нештатных формирований не прошёл подготовку по программам подготовки НФГО.', 37, 'п. 9 Типового порядка создания НФГО, утв. приказом МЧС России от 18.12.2014 № 701', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 276, 250, 'Отсутствует приказ о создании нештатных формирований по обеспечению выполнения мероприятий по ГО.', 37, 'п. 4 Типового порядка создания НФГО, утв. приказом МЧС России от 18.12.2014 № 701', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 277, 250, 'Не ведётся учёт нештатных формирований, сведения не представлены в орган местного самоуправления.', 37, 'п. 7 Типового порядка создания НФГО, утв. приказом МЧС России от 18.12.2014 № 701', 0, 2);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 278, 301, 'Организацией не разработан план действий по предупреждению и ликвидации чрезвычайных ситуаций.', 52, 'п. 23 Положения о единой государственной системе предупреждения и ликвидации ЧС, утв. постановлением Правительства РФ от 30.12.2003 № 794', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 279, 301, 'План действий по предупреждению и ликвидации ЧС не уточняется ежегодно.', 52, 'п. 23 Положения о единой государственной системе предупреждения и ликвидации ЧС, утв. постановлением Правительства РФ от 30.12.2003 № 794', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 280, 301, 'Не планируются и не проводятся мероприятия по защите работников и объектов производственного назначения от ЧС.', 51, 'п. «а» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 281, 301, 'Не определён порядок действий работников при угрозе и возникновении чрезвычайной ситуации.', 52, 'п. 23 Положения о единой государственной системе предупреждения и ликвидации ЧС, утв. постановлением Правительства РФ от 30.12.2003 № 794', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 282, 301, 'Не обеспечена готовность к действиям органов управления, сил и средств организации по предупреждению и ликвидации ЧС на производственном объекте.', 51, 'п. «б» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 19, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 283, 302, 'В организации не создана комиссия по предупреждению и ликвидации чрезвычайных ситуаций и обеспечению пожарной безопасности.', 52, 'п. 8 Положения о единой государственной системе предупреждения и ликвидации ЧС, утв. постановлением Правительства РФ от 30.12.2003 № 794', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 284, 302, 'Отсутствует положение о комиссии по предупреждению и ликвидации ЧС и обеспечению пожарной безопасности организации.', 52, 'п. 8 Положения о единой государственной системе предупреждения и ликвидации ЧС, утв. постановлением Правительства РФ от 30.12.2003 № 794', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 285, 302, 'Не утверждён план работы КЧС и ОПБ организации на год, заседания комиссии не проводятся.', 52, 'п. 8 Положения о единой государственной системе предупреждения и ликвидации ЧС, утв. постановлением Правительства РФ от 30.12.2003 № 794', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 286, 302, 'Персональный состав КЧС и ОПБ организации не утверждён приказом руководителя.', 52, 'п. 8 Положения о единой государственной системе предупреждения и ликвидации ЧС, утв. постановлением Правительства РФ от 30.12.2003 № 794', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 287, 310, 'Работники организации не проходят подготовку в области защиты от чрезвычайных ситуаций.', 53, 'п. 2 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 288, 310, 'Не проводится вводный инструктаж по действиям в чрезвычайных ситуациях с вновь принятыми работниками.', 53, 'п. 3 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 289, 310, 'Не проводится ежегодный инструктаж по действиям в чрезвычайных ситуациях.', 53, 'п. 3 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 290, 310, 'Председатель КЧС и ОПБ организации не прошёл обучение по дополнительной профессиональной программе в области защиты от ЧС.', 53, 'п. 5 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 291, 310, 'Не разработана программа курсового обучения работников в области защиты от чрезвычайных ситуаций.', 53, 'п. 4 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 292, 310, 'В общеобразовательной организации не организовано изучение обучающимися правил поведения при чрезвычайных ситуациях.', 53, 'п. 3 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 15, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 293, 311, 'Не проводятся объектовые тренировки по действиям в чрезвычайных ситуациях.', 53, 'п. 6 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 294, 311, 'Не проводятся комплексные учения (тренировки) с участием работников организации.', 53, 'п. 6 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 295, 311, 'Не проводятся тренировки по действиям работников при аварии на производственном объекте.', 53, 'п. 6 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 19, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 296, 311, 'В дошкольной образовательной организации не проводятся тренировки по эвакуации детей при чрезвычайных ситуациях.', 53, 'п. 6 Положения о подготовке граждан в области защиты от ЧС, утв. постановлением Правительства РФ от 18.09.2020 № 1485', 1, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 297, 320, 'Организация, эксплуатирующая потенциально опасный объект, не создала локальную систему оповещения о чрезвычайных ситуациях.', 57, 'п. 14 Положения о системах оповещения населения, утв. приказом МЧС России № 578, Минцифры России № 365 от 31.07.2020', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 298, 320, 'Система оповещения о ЧС не поддерживается в состоянии постоянной готовности.', 57, 'п. 27 Положения о системах оповещения населения, утв. приказом МЧС России № 578, Минцифры России № 365 от 31.07.2020', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 299, 320, 'Не обеспечено своевременное оповещение работников организации об угрозе возникновения или о возникновении ЧС.', 51, 'п. «г» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 300, 320, 'Зона действия локальной системы оповещения не охватывает территорию в пределах границ зон воздействия поражающих факторов.', 57, 'п. 14 Положения о системах оповещения населения, утв. приказом МЧС России № 578, Минцифры России № 365 от 31.07.2020', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 301, 320, 'Не проводятся проверки готовности системы оповещения с включением оконечных средств оповещения.', 57, 'п. 27 Положения о системах оповещения населения, утв. приказом МЧС России № 578, Минцифры России № 365 от 31.07.2020', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 302, 321, 'Не организован сбор и обмен информацией в области защиты от чрезвычайных ситуаций.', 55, 'п. 5 Порядка сбора и обмена информацией о ЧС, утв. постановлением Правительства РФ от 24.03.1997 № 334', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 303, 321, 'Информация о чрезвычайной ситуации не представляется в установленном порядке в органы повседневного управления РСЧС.', 55, 'п. 5 Порядка сбора и обмена информацией о ЧС, утв. постановлением Правительства РФ от 24.03.1997 № 334', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 304, 321, 'Не назначено должностное лицо, ответственное за сбор и передачу информации о ЧС.', 55, 'п. 5 Порядка сбора и обмена информацией о ЧС, утв. постановлением Правительства РФ от 24.03.1997 № 334', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 305, 321, 'Организация не представила паспорт безопасности опасного производственного объекта в орган местного самоуправления.', 55, 'п. 5 Порядка сбора и обмена информацией о ЧС, утв. постановлением Правительства РФ от 24.03.1997 № 334', 19, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 306, 330, 'Организацией не созданы резервы финансовых и материальных ресурсов для ликвидации чрезвычайных ситуаций.', 54, 'п. 2 Порядка создания и использования резервов материальных ресурсов, утв. постановлением Правительства РФ от 10.11.1996 № 1340', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 307, 330, 'Не утверждена номенклатура и объём резервов материальных ресурсов для ликвидации ЧС.', 54, 'п. 3 Порядка создания и использования резервов материальных ресурсов, утв. постановлением Правительства РФ от 10.11.1996 № 1340', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 308, 330, 'Не ведётся учёт и контроль за созданием, хранением и использованием резервов материальных ресурсов.', 54, 'п. 4 Порядка создания и использования резервов материальных ресурсов, утв. постановлением Правительства РФ от 10.11.1996 № 1340', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 309, 330, 'Резерв финансовых ресурсов для ликвидации ЧС не предусмотрен решением руководителя организации.', 51, 'п. «ж» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 310, 330, 'Материальные ресурсы резерва для ликвидации ЧС хранятся с нарушением условий хранения на складе.', 54, 'п. 4 Порядка создания и использования резервов материальных ресурсов, утв. постановлением Правительства РФ от 10.11.1996 № 1340', 20, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 311, 340, 'Организация, эксплуатирующая опасный производственный объект, не создала аварийно-спасательное формирование.', 51, 'п. «в» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 19, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 312, 340, 'Нештатные аварийно-спасательные формирования организации не прошли аттестацию.', 56, 'п. 2 Положения, утв. постановлением Правительства РФ от 22.12.2011 № 1091', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 313, 340, 'Спасатели аварийно-спасательного формирования не прошли аттестацию на право ведения аварийно-спасательных работ.', 56, 'п. 2 Положения, утв. постановлением Правительства РФ от 22.12.2011 № 1091', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 314, 340, 'Не заключён договор на обслуживание с профессиональной аварийно-спасательной службой (формированием).', 51, 'п. «в» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 315, 340, 'Не обеспечена готовность сил и средств к локализации и ликвидации последствий аварии на опасном производственном объекте.', 58, 'ст. 10 Федерального закона от 21.07.1997 № 116-ФЗ', 19, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 316, 350, 'Не выполнены мероприятия по защите работников от чрезвычайных ситуаций, предусмотренные планом действий.', 51, 'п. «а» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 317, 350, 'Организация не создала и не поддерживает в постоянной готовности локальные системы оповещения и средства защиты работников.', 51, 'п. «е» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 318, 350, 'Не разработаны мероприятия по эвакуации работников при угрозе возникновения чрезвычайной ситуации.', 51, 'п. «а» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 0, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 319, 350, 'Медицинская организация не спланировала мероприятия по защите пациентов при чрезвычайных ситуациях.', 51, 'п. «а» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 12, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 320, 350, 'Не разработан план мероприятий по локализации и ликвидации последствий аварий на опасном производственном объекте.', 58, 'ст. 9 Федерального закона от 21.07.1997 № 116-ФЗ', 19, 3);
INSERT INTO AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, DOC_COD, FULL_NAME_DOC, VEDOM, TYP_NADZOR) VALUES (0, 321, 350, 'Управляющая организация не довела до жителей многоквартирного дома порядок действий при чрезвычайных ситуациях.', 51, 'п. «а» ст. 14 Федерального закона от 21.12.1994 № 68-ФЗ', 3, 3);

SET GENERATOR GEN_AGS_VID_NAR TO 321;

/* Kinds of fire-protection installations by tab of the automatics window
   (1-9 alarm and extinguishing, 12-16 warning, 10, 11, 17 smoke control,
   18, 19 signal transmission) and their technical states. */
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (1, 'Автоматическая пожарная сигнализация (адресно-аналоговая)', 'АПС');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (2, 'Автоматическая пожарная сигнализация (пороговая)', 'АПС');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (3, 'Автоматическая установка водяного пожаротушения', 'АУПТ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (4, 'Автоматическая установка пенного пожаротушения', 'АУПТ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (5, 'Автоматическая установка газового пожаротушения', 'АУГП');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (6, 'Автоматическая установка порошкового пожаротушения', 'АУПП');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (7, 'Автоматическая установка аэрозольного пожаротушения', 'АУАП');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (8, 'Спринклерная установка пожаротушения', 'СУП');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (9, 'Дренчерная завеса', 'ДЗ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (10, 'Система вытяжной противодымной вентиляции', 'ПДВ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (11, 'Система приточной противодымной вентиляции', 'ПДВ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (12, 'Система оповещения и управления эвакуацией 1-го типа', 'СОУЭ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (13, 'Система оповещения и управления эвакуацией 2-го типа', 'СОУЭ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (14, 'Система оповещения и управления эвакуацией 3-го типа', 'СОУЭ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (15, 'Система оповещения и управления эвакуацией 4-го типа', 'СОУЭ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (16, 'Система оповещения и управления эвакуацией 5-го типа', 'СОУЭ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (17, 'Противопожарные клапаны и дымовые люки', 'ПДЗ');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (18, 'Программно-аппаратный комплекс вывода сигнала в подразделение пожарной охраны', 'ПАК');
INSERT INTO AGS_PPA (COD, NAME, OBZN) VALUES (19, 'Радиоканальная система передачи извещений о пожаре', 'РСПИ');
INSERT INTO PROBAS (COD, NAME) VALUES (1, 'Исправна');
INSERT INTO PROBAS (COD, NAME) VALUES (2, 'Неисправна');
INSERT INTO PROBAS (COD, NAME) VALUES (3, 'Частично исправна');
INSERT INTO PROBAS (COD, NAME) VALUES (4, 'Отключена');

/* Institution types of the complex-safety passports: the group headers 1, 7,
   14 and 18 with their types, and type 24 on its own. */
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (1, 0, 'Учреждения социального обслуживания', 1, 10);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (2, 1, 'Стационарные учреждения для граждан пожилого возраста и инвалидов', 1, 20);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (3, 1, 'Психоневрологические интернаты', 1, 30);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (4, 1, 'Детские дома-интернаты', 1, 40);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (5, 1, 'Социально-реабилитационные центры для несовершеннолетних', 1, 50);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (6, 1, 'Прочие учреждения социального обслуживания', 1, 60);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (7, 0, 'Учреждения здравоохранения', 2, 70);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (8, 7, 'Больничные учреждения', 2, 80);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (9, 7, 'Родильные дома', 2, 90);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (10, 7, 'Психиатрические больницы', 2, 100);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (11, 7, 'Санатории', 2, 110);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (12, 7, 'Дома ребенка', 2, 120);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (13, 7, 'Прочие учреждения здравоохранения', 2, 130);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (14, 0, 'Образовательные учреждения', 3, 140);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (15, 14, 'Дошкольные образовательные учреждения', 3, 150);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (16, 14, 'Общеобразовательные учреждения', 3, 160);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (17, 14, 'Учреждения с круглосуточным пребыванием детей', 3, 170);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (18, 0, 'Учреждения культуры и спорта', 4, 180);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (19, 18, 'Театры', 4, 190);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (20, 18, 'Музеи', 4, 200);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (21, 18, 'Библиотеки', 4, 210);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (22, 18, 'Спортивные сооружения', 4, 220);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (23, 18, 'Учреждения клубного типа', 4, 230);
INSERT INTO TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) VALUES (24, 24, 'Объекты с массовым пребыванием людей', 5, 240);

/* Subjects for the structure editor: the demonstration department is
   subject 1, region 23, number 001. */
INSERT INTO AGS_SUBJECT (CODE, NAME) VALUES (1, 'Главное управление ЗЕМК (субъект 1)');
INSERT INTO AGS_SUBJECT (CODE, NAME) VALUES (12, 'Главное управление ЗЕМК (субъект 12)');

/* Classifier codes of the demonstration settlements and streets (the demo
   classifier database holds them); the farmstead of Lenin keeps a code the
   classifier has since replaced, and its streets the old settlement part. */
UPDATE PUNKT SET CODE = '2300000100100' WHERE ID_RAION = 123001 AND ID = 2;
UPDATE PUNKT SET CODE = '2300000100900' WHERE ID_RAION = 123001 AND ID = 3;
UPDATE PUNKT SET CODE = '2300000100300' WHERE ID_RAION = 123001 AND ID = 4;
UPDATE PUNKT SET CODE = '2300000100400' WHERE ID_RAION = 123001 AND ID = 5;
UPDATE NADR SET CODE = '23000001000' || LPAD(UNI, 4, '0') || '00' WHERE ADMRN_COD = 123001 AND UNI BETWEEN 1 AND 20;
UPDATE NADR SET CODE = '23000001001' || LPAD(UNI - 20, 4, '0') || '00' WHERE ADMRN_COD = 123001 AND UNI BETWEEN 21 AND 24;
UPDATE NADR SET CODE = '23000001009' || LPAD(UNI - 24, 4, '0') || '00' WHERE ADMRN_COD = 123001 AND UNI BETWEEN 25 AND 26;
UPDATE NADR SET CODE = '23000001003' || LPAD(UNI - 26, 4, '0') || '00' WHERE ADMRN_COD = 123001 AND UNI BETWEEN 27 AND 28;
UPDATE NADR SET CODE = '23000001004' || LPAD(UNI - 28, 4, '0') || '00' WHERE ADMRN_COD = 123001 AND UNI BETWEEN 29 AND 30;
