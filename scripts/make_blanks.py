#!/usr/bin/env python3
"""Writes the system blanks of the documents database as .docx and .xlsx files.

    scripts/make_blanks.py [output folder]      (default: schema/blanks)

The blanks are the inspection order (rasp), the act of inspection (act), the
prescription (predp), each for fire safety, civil defence (_go) and
emergencies (_chs), and the title sheet of an object's file (forma13). They
hold the placeholder tokens the filler replaces; the tables sit where the
filler looks for them:

    rasp     table 4, rows 1 and 2, column 2: the subject of the inspection
             (the one that applies is underlined)
    act      table 2: violations, two header rows, data from row 3
    predp    table 6: items and deadlines, two header rows, data from row 3

The report blanks are workbooks: form1gpn (blank 21, form 1-GPN) with its
title page on sheet 1 and its lines on sheet 2 (line Б-n in row 18 + n,
values in column F, the sum lines as SUM formulas).

The output is deterministic (fixed zip dates), so the files change only when
this script does. Needs nothing but the Python standard library.
"""
import os
import sys
import zipfile
from xml.sax.saxutils import escape

# --------------------------------------------------------------------------- XML pieces

W_NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')

FULL_WIDTH = 9638  # A4 with 3 cm / 1.5 cm margins, in twentieths of a point


def run(text, b=False, i=False, u=False, sz=None, caps=False):
    props = ''
    if b:
        props += '<w:b/><w:bCs/>'
    if i:
        props += '<w:i/><w:iCs/>'
    if caps:
        props += '<w:caps/>'
    if sz:
        props += '<w:sz w:val="%d"/><w:szCs w:val="%d"/>' % (sz * 2, sz * 2)
    if u:
        props += '<w:u w:val="single"/>'
    rpr = '<w:rPr>%s</w:rPr>' % props if props else ''
    parts = text.split('\t')
    xml = ''
    for k, part in enumerate(parts):
        if k:
            xml += '<w:tab/>'
        if part:
            xml += '<w:t xml:space="preserve">%s</w:t>' % escape(part)
    return '<w:r>%s%s</w:r>' % (rpr, xml)


def para(content='', align=None, b=False, i=False, sz=None, before=0, after=0, first=None, left=None,
         line_below=False, keep_next=False, tabs=None, caps=False):
    """content: a string or a list of strings / (text, {run options}) pairs."""
    ppr = ''
    if keep_next:
        ppr += '<w:keepNext/>'
    if line_below:
        ppr += ('<w:pBdr><w:bottom w:val="single" w:sz="4" w:space="1" w:color="000000"/></w:pBdr>')
    if tabs:
        ppr += '<w:tabs>%s</w:tabs>' % ''.join(
            '<w:tab w:val="%s" w:pos="%d"/>' % (kind, pos) for kind, pos in tabs)
    ppr += '<w:spacing w:before="%d" w:after="%d"/>' % (before, after)
    ind = ''
    if first is not None:
        ind += ' w:firstLine="%d"' % first
    if left is not None:
        ind += ' w:left="%d"' % left
    if ind:
        ppr += '<w:ind%s/>' % ind
    if align:
        ppr += '<w:jc w:val="%s"/>' % align
    if sz:
        ppr += '<w:rPr><w:sz w:val="%d"/><w:szCs w:val="%d"/></w:rPr>' % (sz * 2, sz * 2)
    if isinstance(content, str):
        content = [content]
    runs = ''
    for piece in content:
        if isinstance(piece, str):
            runs += run(piece, b=b, i=i, sz=sz, caps=caps)
        else:
            text, opts = piece
            o = dict(b=b, i=i, sz=sz, caps=caps)
            o.update(opts)
            runs += run(text, **o)
    return '<w:p><w:pPr>%s</w:pPr>%s</w:p>' % (ppr, runs)


def caption(text):
    """The small explanation under a line of a form."""
    return para(text, align='center', sz=8, i=True)


def filled(content, align='left', sz=None, b=False):
    """A value written on a form line, with the line under it."""
    return para(content, align=align, line_below=True, sz=sz, b=b)


def cell(paras, width, span=1, shade=None, valign=None):
    if isinstance(paras, str):
        paras = [para(paras)]
    tcpr = '<w:tcW w:w="%d" w:type="dxa"/>' % width
    if span > 1:
        tcpr += '<w:gridSpan w:val="%d"/>' % span
    if shade:
        tcpr += '<w:shd w:val="clear" w:color="auto" w:fill="%s"/>' % shade
    if valign:
        tcpr += '<w:vAlign w:val="%s"/>' % valign
    return '<w:tc><w:tcPr>%s</w:tcPr>%s</w:tc>' % (tcpr, ''.join(paras))


def table(widths, rows, borders=True, header_rows=0):
    """rows: lists of cells made by cell(); widths: the grid."""
    if borders:
        b = ''.join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="000000"/>' % side
                    for side in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV'))
    else:
        b = ''.join('<w:%s w:val="nil"/>' % side
                    for side in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV'))
    tblpr = ('<w:tblPr><w:tblW w:w="%d" w:type="dxa"/><w:tblBorders>%s</w:tblBorders>'
             '<w:tblLayout w:type="fixed"/>'
             '<w:tblCellMar><w:left w:w="85" w:type="dxa"/><w:right w:w="85" w:type="dxa"/></w:tblCellMar>'
             '<w:tblLook w:val="04A0"/></w:tblPr>') % (sum(widths), b)
    grid = '<w:tblGrid>%s</w:tblGrid>' % ''.join('<w:gridCol w:w="%d"/>' % w for w in widths)
    body = ''
    for k, r in enumerate(rows):
        trpr = '<w:trPr><w:cantSplit/>%s</w:trPr>' % ('<w:tblHeader/>' if k < header_rows else '')
        body += '<w:tr>%s%s</w:tr>' % (trpr, ''.join(r))
    return '<w:tbl>%s%s%s</w:tbl>' % (tblpr, grid, body)


def document(body, landscape=False):
    if landscape:
        sect = ('<w:sectPr><w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>'
                '<w:pgMar w:top="850" w:right="850" w:bottom="850" w:left="1134" w:header="709" '
                'w:footer="709" w:gutter="0"/></w:sectPr>')
    else:
        sect = ('<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
                '<w:pgMar w:top="1134" w:right="850" w:bottom="1134" w:left="1418" w:header="709" '
                'w:footer="709" w:gutter="0"/></w:sectPr>')
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<w:document %s><w:body>%s%s</w:body></w:document>' % (W_NS, ''.join(body), sect))


STYLES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="Times New Roman" w:cs="Times New Roman"/><w:sz w:val="24"/><w:szCs w:val="24"/><w:lang w:val="ru-RU" w:eastAsia="ru-RU" w:bidi="ar-SA"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:qFormat/></w:style>
<w:style w:type="character" w:default="1" w:styleId="a0"><w:name w:val="Default Paragraph Font"/><w:uiPriority w:val="1"/><w:semiHidden/></w:style>
<w:style w:type="table" w:default="1" w:styleId="a1"><w:name w:val="Normal Table"/><w:semiHidden/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>
</w:styles>'''

SETTINGS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:defaultTabStop w:val="708"/><w:characterSpacingControl w:val="doNotCompress"/><w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat></w:settings>'''

CONTENT_TYPES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/><Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/><Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/></Types>'''

ROOT_RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/></Relationships>'''

DOC_RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/></Relationships>'''


def core(title):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
            'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            '<dc:title>%s</dc:title><dc:creator>КЕСТОР</dc:creator>'
            '<dcterms:created xsi:type="dcterms:W3CDTF">2014-04-01T00:00:00Z</dcterms:created>'
            '<dcterms:modified xsi:type="dcterms:W3CDTF">2014-04-01T00:00:00Z</dcterms:modified>'
            '</cp:coreProperties>') % escape(title)


def write_package(path, parts):
    """A zip package of (name, text) parts with fixed dates, so that the bytes depend on the content only."""
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, date_time=(2014, 4, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data.encode('utf-8'))


def write_docx(path, title, body, landscape=False):
    parts = [
        ('[Content_Types].xml', CONTENT_TYPES),
        ('_rels/.rels', ROOT_RELS),
        ('docProps/core.xml', core(title)),
        ('word/_rels/document.xml.rels', DOC_RELS),
        ('word/document.xml', document(body, landscape)),
        ('word/styles.xml', STYLES),
        ('word/settings.xml', SETTINGS),
    ]
    write_package(path, parts)


# --------------------------------------------------------------------------- wording by supervision

SUPERVISION = {
    '': dict(
        short='ГПН',
        nadzor='государственного пожарного надзора',
        nadzor_field='по пожарному надзору',
        treb='требований пожарной безопасности',
        treb_gen='обязательных требований пожарной безопасности',
        law='Федеральный закон от 21.12.1994 № 69-ФЗ «О пожарной безопасности»',
        law_ins='Федеральным законом от 21.12.1994 № 69-ФЗ «О пожарной безопасности»',
        rules='Правила противопожарного режима в Российской Федерации; своды правил и иные нормативные документы '
              'по пожарной безопасности',
        regl='Административный регламент ЗЕМК России исполнения государственной функции по надзору за выполнением '
             'требований пожарной безопасности',
        predp_about='по устранению нарушений обязательных требований пожарной безопасности, о проведении '
                    'мероприятий по обеспечению пожарной безопасности на объектах защиты и по предотвращению '
                    'угрозы возникновения пожара',
        goal='соблюдения требований пожарной безопасности на объектах защиты',
    ),
    '_go': dict(
        short='ГНГО',
        nadzor='государственного надзора в области гражданской обороны',
        nadzor_field='по надзору в области гражданской обороны',
        treb='требований в области гражданской обороны',
        treb_gen='обязательных требований в области гражданской обороны',
        law='Федеральный закон от 12.02.1998 № 28-ФЗ «О гражданской обороне»',
        law_ins='Федеральным законом от 12.02.1998 № 28-ФЗ «О гражданской обороне»',
        rules='Положение об организации и ведении гражданской обороны в муниципальных образованиях и '
              'организациях; нормативные документы в области гражданской обороны',
        regl='Административный регламент ЗЕМК России исполнения государственной функции по надзору за выполнением '
             'установленных требований в области гражданской обороны',
        predp_about='об устранении нарушений обязательных требований в области гражданской обороны',
        goal='выполнения мероприятий гражданской обороны',
    ),
    '_chs': dict(
        short='ГНЗНТЧС',
        nadzor='государственного надзора в области защиты населения и территорий от чрезвычайных ситуаций',
        nadzor_field='по надзору в области защиты населения и территорий от чрезвычайных ситуаций',
        treb='требований в области защиты населения и территорий от чрезвычайных ситуаций',
        treb_gen='обязательных требований в области защиты населения и территорий от чрезвычайных ситуаций '
                 'природного и техногенного характера',
        law='Федеральный закон от 21.12.1994 № 68-ФЗ «О защите населения и территорий от чрезвычайных ситуаций '
            'природного и техногенного характера»',
        law_ins='Федеральным законом от 21.12.1994 № 68-ФЗ «О защите населения и территорий от чрезвычайных '
                'ситуаций природного и техногенного характера»',
        rules='нормативные документы в области защиты населения и территорий от чрезвычайных ситуаций',
        regl='Административный регламент ЗЕМК России исполнения государственной функции по надзору в области '
             'защиты населения и территорий от чрезвычайных ситуаций',
        predp_about='об устранении нарушений обязательных требований в области защиты населения и территорий '
                    'от чрезвычайных ситуаций природного и техногенного характера',
        goal='выполнения мероприятий по защите населения и территорий от чрезвычайных ситуаций',
    ),
}


def letterhead(width=FULL_WIDTH):
    """Table: the body and the department over a line, with the department's address."""
    return table([width], [[cell([
        para('ORGAN_ZEMK_NAIM', align='center', b=True, sz=11),
        para('ORGAN_FULL_NAME', align='center', b=True, sz=11),
        para('ADRES_podrazdelen, тел. #TEL#, телефон доверия helpline, эл. почта: organ_mail',
             align='center', sz=9, line_below=True),
        caption('(наименование органа государственного контроля (надзора))'),
    ], width)]], borders=False)


def numbered(n, text, after=0):
    return para([('%s. ' % n, {'b': True}), text], align='both', first=567, after=after)


def signature_table(rows, widths=(4700, 2200, 2738)):
    out = []
    for left, right in rows:
        out.append([
            cell([para(left, sz=11)], widths[0], valign='bottom'),
            cell([para('', line_below=True), caption('(подпись)')], widths[1], valign='bottom'),
            cell([para(right, align='right', sz=11)], widths[2], valign='bottom'),
        ])
    return table(list(widths), out, borders=False)


# --------------------------------------------------------------------------- the order (rasp)

def rasp(s):
    body = [letterhead()]
    body += [
        para('РАСПОРЯЖЕНИЕ', align='center', b=True, sz=14, before=240),
        para('органа государственного контроля (надзора)', align='center', b=True),
        para('о проведении tip_p1, documentar проверки', align='center', b=True),
        para('юридического лица, индивидуального предпринимателя', align='center', b=True, after=120),
    ]
    # table 2: date and number
    body.append(table([4819, 4819], [[
        cell([para('от «Dr4» MesGodRasp4 г.')], 4819),
        cell([para('№ NM2', align='right')], 4819),
    ]], borders=False))
    body.append(para('', after=120))
    # table 3: who and where
    w = [3400, 6238]
    body.append(table(w, [
        [cell([para([('1. ', {'b': True}), 'Провести проверку в отношении'])], w[0]),
         cell([filled('#NameAllOrganiz#'),
               caption('(наименование юридического лица, фамилия, имя, отчество индивидуального '
                       'предпринимателя)')], w[1])],
        [cell([para('Объект (объекты) защиты')], w[0]),
         cell([filled('ObjctName'), caption('(наименование объекта защиты)')], w[1])],
        [cell([para([('2. ', {'b': True}), 'Место нахождения'])], w[0]),
         cell([filled('AdresAllObjct'),
               caption('(места фактического осуществления деятельности юридическим лицом, индивидуальным '
                       'предпринимателем)')], w[1])],
        [cell([para('Правообладатель')], w[0]),
         cell([filled('OrganizName (ИНН #I_N_N#, ОГРН #O_G_R_N#)')], w[1])],
    ], borders=False))
    body += [
        numbered(3, 'Назначить лицом(ами), уполномоченным(и) на проведение проверки:', after=0),
        filled('comm_insp'),
        caption('(фамилия, имя, отчество, должность должностного лица (должностных лиц), уполномоченного(ых) на '
                'проведение проверки)'),
        numbered(4, 'Привлечь к проведению проверки в качестве экспертов, представителей экспертных организаций '
                    'следующих лиц: comm_expert.'),
        numbered(5, 'Настоящая проверка проводится в рамках text1.'),
        numbered(6, 'Установить, что настоящая проверка проводится с целью #text3#.'),
        para('Задачами настоящей проверки являются: #purpose_p#.', align='both', first=567),
        numbered(7, 'Предметом настоящей проверки является (нужное подчёркнуто):'),
    ]
    # table 4: the subject; row 1 planned, row 2 control of a prescription
    w = [567, 9071]
    body.append(table(w, [
        [cell([para('1', align='center')], w[0]),
         cell([para('соблюдение %s, установленных федеральными законами и иными нормативными правовыми актами '
                    'Российской Федерации (в рамках плановой проверки)' % s['treb_gen'], align='both')], w[1])],
        [cell([para('2', align='center')], w[0]),
         cell([para('выполнение предписаний органов государственного контроля (надзора) об устранении нарушений '
                    '%s' % s['treb_gen'], align='both')], w[1])],
        [cell([para('3', align='center')], w[0]),
         cell([para('проведение мероприятий по предотвращению причинения вреда жизни, здоровью граждан, '
                    'имуществу, по предупреждению возникновения чрезвычайных ситуаций', align='both')], w[1])],
    ]))
    body += [
        numbered(8, 'Срок проведения проверки: kol_d рабочих дней (не более kol_h ч.).'),
        para('К проведению проверки приступить с «#D_2#» MesGodRasp2 г. (dat_beg_r1).', align='both', first=567),
        para('Проверку окончить не позднее «#D_3#» MesGodRasp3 г. (dat_f_r1); последний рабочий день проверки '
             '«dr5» MesGodRasp5 г. (dat_f_r5).', align='both', first=567),
        numbered(9, 'Правовые основания проведения проверки: Федеральный закон от 26.12.2008 № 294-ФЗ «О защите прав '
                    'юридических лиц и индивидуальных предпринимателей при осуществлении государственного контроля '
                    '(надзора) и муниципального контроля»; %s. text2' % s['law']),
        para('Согласовано с органом прокуратуры: решение от «#dr6#» #MesGodRasp6# г. (#dat_proc#) № #nom_proc#. '
             'Проверка проводится совместно с: SovmestnoSKem.', align='both', first=567),
        numbered(10, 'В процессе проверки провести следующие мероприятия по контролю, необходимые для достижения '
                     'целей и задач проведения проверки: рассмотрение документов юридического лица, '
                     'индивидуального предпринимателя; обследование объектов защиты, территорий, зданий, '
                     'сооружений, помещений и используемого оборудования.'),
        numbered(11, 'Перечень положений об осуществлении государственного контроля (надзора), административных '
                     'регламентов по осуществлению государственного контроля (надзора): %s.' % s['regl']),
        numbered(12, 'Перечень документов, представление которых юридическим лицом, индивидуальным '
                     'предпринимателем необходимо для достижения целей и задач проведения проверки: '
                     'учредительные документы; документы, подтверждающие право владения объектом защиты; '
                     'документы, подтверждающие выполнение %s.' % s['treb'], after=240),
    ]
    # table 5: signature
    body.append(signature_table([
        ('Начальник отдела, главный государственный инспектор Raion2 округа %s' % s['nadzor_field'],
         'fio_nach'),
    ]))
    body += [
        para('', after=120),
        para('Распоряжение подготовил:', sz=11),
        filled('status_vines dolg_vines fio_vines (fam_vines), тел. #TEL#', sz=11),
        caption('(фамилия, имя, отчество и должность должностного лица, непосредственно подготовившего проект '
                'распоряжения, контактный телефон, электронный адрес)'),
        para('', after=120),
        para('Распоряжение получил: ________________________________  «___» ____________ 20___ г.', sz=11),
        caption('(фамилия, имя, отчество, должность руководителя, иного должностного лица или уполномоченного '
                'представителя юридического лица, индивидуального предпринимателя)'),
        para('Сведения о проверке внести в журнал учёта проверок по Raion3 округу.', sz=11, before=120),
        para('Исполнитель: fioInspek1 (statusInspek dolgInspek fioInspek2)', sz=9, before=240),
        para('ORGAN_ZEMK_INFO', sz=9),
    ]
    return body


# --------------------------------------------------------------------------- the act

def act(s):
    w = [5100, 4538]
    body = [table(w, [
        [cell([
            para('ORGAN_ZEMK_NAIM', align='center', b=True, sz=11),
            para('ORGAN_FULL_NAME', align='center', b=True, sz=11),
            para('ADRES_podrazdelen, тел. #TEL#', align='center', sz=9, line_below=True),
            caption('(наименование органа государственного контроля (надзора))'),
        ], sum(w), span=2)],
        [cell([filled('Punkt1', sz=11), caption('(место составления акта)')], w[0]),
         cell([filled('«Day4» MesGod4 г.', align='right', sz=11), caption('(дата составления акта)'),
               filled('', align='right', sz=11), caption('(время составления акта)')], w[1])],
    ], borders=False)]
    body += [
        para('АКТ ПРОВЕРКИ', align='center', b=True, sz=14, before=240),
        para('органом государственного контроля (надзора) юридического лица,', align='center', b=True),
        para('индивидуального предпринимателя', align='center', b=True),
        para('№ NOM1', align='center', b=True, after=240),
        para('По адресу/адресам: AdresObjct', align='both'),
        caption('(место проведения проверки)'),
        para('На основании: распоряжения органа %s от dat_vin_r1 № NM2 о проведении tip_p1, documentar '
             'проверки' % s['nadzor'], align='both'),
        caption('(вид документа с указанием реквизитов (номер, дата))'),
        para('была проведена tip_p2 проверка в отношении: ObjctName', align='both'),
        caption('(наименование юридического лица, фамилия, имя, отчество (последнее — при наличии) '
                'индивидуального предпринимателя)'),
        para('Правообладатель: OrganizName, ИНН #I_N_N#, ОГРН #O_G_R_N#.', align='both', after=120),
        para('Дата и время проведения проверки: с «#D_2#» MesGodRasp2 г. по «#D_3#» MesGodRasp3 г. '
             '(с dat_beg_r1 по dat_f_r1).', align='both'),
        para('Общая продолжительность проверки: kol_d рабочих дней / kol_h ч. Проведено tip_p3 обследование '
             'объекта защиты.', align='both'),
        para('Акт составлен: ORGAN_FULL_NAME.', align='both', after=120),
        para('С копией распоряжения о проведении проверки ознакомлен(ы): DirectorObjct', align='both'),
        caption('(фамилии, инициалы, подпись, дата, время)'),
        para('Дата и номер решения прокурора (его заместителя) о согласовании проведения проверки: #dat_proc# '
             '№ #nom_proc#', align='both'),
        para('Лицо(а), проводившее проверку: #comminsp_st_fio#', align='both'),
        para('Привлечённые эксперты и экспертные организации: comm_expert', align='both'),
        caption('(фамилия, имя, отчество, должность должностного лица (должностных лиц), проводившего(их) '
                'проверку; эксперты, экспертные организации с указанием реквизитов аккредитации)'),
        para('При проведении проверки присутствовали: DirectorObjct', align='both', after=120),
        para('В ходе проведения проверки выявлены нарушения %s (с указанием положений (нормативных) правовых '
             'актов):' % s['treb_gen'], align='both', after=60, keep_next=True),
    ]
    # table 2: violations
    w = [680, 3900, 3058, 2000]
    head = ['№ п/п',
            'Вид нарушения %s с указанием конкретного места выявленного нарушения' % s['treb_gen'],
            'Пункт (абзац пункта) и наименование нормативного правового акта Российской Федерации и (или) '
            'нормативного документа, требования которого нарушены',
            'Должностное лицо, ответственное за нарушение']
    body.append(table(w, [
        [cell([para(h, align='center', b=True, sz=10)], w[k], shade='F2F2F2', valign='center')
         for k, h in enumerate(head)],
        [cell([para(str(k + 1), align='center', sz=9)], w[k]) for k in range(4)],
        [cell([para('', align='center', sz=11)], w[0]), cell([para('', align='both', sz=11)], w[1]),
         cell([para('', align='both', sz=11)], w[2]), cell([para('', align='left', sz=11)], w[3])],
    ], header_rows=2))
    body += [
        para('Перечень выявленных нарушений: spisoknar01.', align='both', before=120),
        para('text1 text2', align='both'),
        para('Запись в Журнал учёта проверок юридического лица, индивидуального предпринимателя, проводимых '
             'органами государственного контроля (надзора), внесена (заполняется при проведении выездной '
             'проверки): ______________', align='both', before=120),
        para('Прилагаемые к акту документы: ______________________________________________', align='both',
             after=120),
        para('Подписи лиц, проводивших проверку:', keep_next=True),
    ]
    # table 3: signatures
    body.append(signature_table([('dolgInspek', 'fioInspek2'), ('fioInspek1', '')]))
    body += [
        para('С актом проверки ознакомлен(а), копию акта со всеми приложениями получил(а):', before=240),
        filled(''),
        caption('(фамилия, имя, отчество (последнее — при наличии), должность руководителя, иного должностного '
                'лица или уполномоченного представителя юридического лица, индивидуального предпринимателя, его '
                'уполномоченного представителя)'),
        para('«___» ____________ 20___ г.', align='right'),
        para('Пометка об отказе ознакомления с актом проверки: ______________________________', before=120),
        para('Акт составлен dat_vip1. Экземпляр акта хранится в Raion6 отделе надзорной деятельности, справки по '
             'телефону #TEL#.', sz=9, before=240),
        para('ORGAN_ZEMK_INFO', sz=9),
    ]
    return body


# --------------------------------------------------------------------------- the prescription

def predp(s):
    # table 1: letterhead
    body = [letterhead()]
    body += [
        para('ПРЕДПИСАНИЕ № PN1', align='center', b=True, sz=14, before=240),
        para(s['predp_about'], align='center', b=True, after=120),
    ]
    # table 2: to whom
    body.append(table([FULL_WIDTH], [[cell([
        filled('KOMU_VIDANO', align='center'),
        caption('(наименование органа государственной власти, органа местного самоуправления, юридического лица, '
                'фамилия, имя, отчество индивидуального предпринимателя, гражданина, которым выдаётся '
                'предписание)'),
    ], FULL_WIDTH)]], borders=False))
    # table 3: place and date
    body.append(table([4819, 4819], [[
        cell([filled('Punkt1'), caption('(место составления)')], 4819),
        cell([filled('«#d01#» #m01# г.', align='right'), caption('(дата составления)')], 4819),
    ]], borders=False))
    body += [
        para('Во исполнение распоряжения от dat_vin_r1 № NM2 в ходе tip_p1, documentar проверки, проведённой в '
             'период с «#D_2#» MesGodRasp2 г. по «#D_3#» MesGodRasp3 г., выявлены нарушения %s.'
             % s['treb_gen'], align='both', first=567, before=120),
    ]
    # table 4: the object
    w = [3400, 6238]
    body.append(table(w, [
        [cell([para('Объект защиты', sz=11)], w[0]), cell([para('ObjctName', sz=11)], w[1])],
        [cell([para('Адрес объекта', sz=11)], w[0]), cell([para('AdresObjct', sz=11)], w[1])],
        [cell([para('Правообладатель', sz=11)], w[0]),
         cell([para('OrganizName, ИНН #I_N_N#, ОГРН #O_G_R_N#', sz=11)], w[1])],
        [cell([para('Руководитель', sz=11)], w[0]), cell([para('DirectorObjct', sz=11)], w[1])],
        [cell([para('Телефон объекта', sz=11)], w[0]), cell([para('#TLObjct#', sz=11)], w[1])],
    ]))
    # table 5: who inspected
    body.append(table([FULL_WIDTH], [[cell([
        para('Проверку проводил(и): comm_insp', align='both', before=120),
        caption('(фамилия, имя, отчество, должность должностного лица (лиц), проводившего(их) проверку)'),
        para('В соответствии с %s и на основании акта проверки предлагаю устранить следующие нарушения:'
             % s['law_ins'], align='both', first=567, before=120, keep_next=True),
    ], FULL_WIDTH)]], borders=False))
    # table 6: items
    w = [600, 3700, 2838, 1300, 1200]
    head = ['№ п/п',
            'Вид нарушения %s с указанием конкретного места выявленного нарушения' % s['treb_gen'],
            'Пункт (абзац пункта) и наименование нормативного правового акта Российской Федерации и (или) '
            'нормативного документа, требования которого нарушены',
            'Срок устранения нарушения',
            'Отметка (подпись) о выполнении']
    body.append(table(w, [
        [cell([para(h, align='center', b=True, sz=10)], w[k], shade='F2F2F2', valign='center')
         for k, h in enumerate(head)],
        [cell([para(str(k + 1), align='center', sz=9)], w[k]) for k in range(5)],
        [cell([para('', align='center', sz=11)], w[0]), cell([para('', align='both', sz=11)], w[1]),
         cell([para('', align='both', sz=11)], w[2]), cell([para('', align='center', sz=11)], w[3]),
         cell([para('', sz=11)], w[4])],
    ], header_rows=2))
    body += [
        para('Срок исполнения предписания: «#d02#» #m02# г. (#dat_predp2#). Проверка исполнения назначена на '
             '«#d03#» #m03# г. (#dat_predp3#).', align='both', first=567, before=120),
        para('Лица, в отношении которых выдано предписание, обязаны устранить указанные нарушения в '
             'установленный срок. За невыполнение в установленный срок законного предписания органа %s '
             'предусмотрена административная ответственность. Предписание может быть обжаловано в порядке, '
             'установленном законодательством Российской Федерации.' % s['nadzor'], align='both', first=567,
             after=240),
    ]
    # table 7: signature
    body.append(signature_table([('statusInspek dolgInspek', 'fioInspek2')]))
    body += [
        para('Предписание для исполнения получил(а):', before=240),
        filled(''),
        caption('(фамилия, имя, отчество, должность, подпись)'),
        para('«___» ____________ 20___ г.', align='right'),
        para('Предписание от #dat_predp1#, инспектор fioInspek1', sz=9, before=240),
        para('ORGAN_ZEMK_INFO', sz=9),
    ]
    return body


# --------------------------------------------------------------------------- object form 13

def forma13():
    body = [letterhead()]
    body += [
        para('КОНТРОЛЬНО-НАБЛЮДАТЕЛЬНОЕ ДЕЛО', align='center', b=True, sz=16, before=480),
        para('№ real_knd', align='center', b=True, sz=14, after=240),
        para('по объекту защиты', align='center'),
        filled('ObjctName', align='center', b=True),
        caption('(наименование объекта защиты)'),
        para('', after=120),
    ]
    w = [3600, 6038]
    rows = [
        ('Адрес объекта', 'AdresObjct'),
        ('Населённый пункт', 'Punkt1'),
        ('Телефон объекта', '#tl_knd#'),
        ('Руководитель', 'DirectorObjct'),
        ('Правообладатель', 'OrganizName'),
        ('ИНН / ОГРН', '#I_N_N# / #O_G_R_N#'),
        ('Юридический адрес: субъект Российской Федерации', 'uradr_subiekt'),
        ('район', 'uradr_raion'),
        ('город', 'uradr_gorod'),
        ('населённый пункт', 'uradr_punkt'),
        ('улица', 'uradr_street'),
        ('дом', 'uradr_dm'),
        ('корпус', 'uradr_kr'),
        ('квартира (офис)', 'uradr_kv'),
        ('Характеристика здания', 'OBJCT_HAR'),
        ('Конструкция здания', 'zdanie'),
        ('Степень огнестойкости', 'stepen_ognest'),
        ('Этажность', 'etagnost'),
        ('Кровля', 'krovla'),
        ('Чердак', 'cherdak'),
        ('Подвал', 'podval'),
        ('Газификация', 'gaz'),
        ('Автономные дымовые пожарные извещатели', 'adpi'),
        ('Противопожарное водоснабжение', 'vodosnab'),
        ('Инспектор, за которым закреплён объект', 'dolgInspek fioInspek2 (fioInspek1)'),
    ]
    body.append(table(w, [[cell([para(k, sz=11)], w[0]), cell([para(v, sz=11)], w[1])] for k, v in rows]))
    body += [
        para('', after=240),
        table([4819, 4819], [[
            cell([para('Начато: «___» ____________ 20___ г.')], 4819),
            cell([para('Окончено: «___» ____________ 20___ г.', align='right')], 4819),
        ]], borders=False),
        para('Raion1 отдел надзорной деятельности: ADRES_podrazdelen, тел. #TEL#. Начальник отдела fio_nach.',
             sz=9, before=480),
        para('ORGAN_ZEMK_INFO', sz=9),
    ]
    return body


# --------------------------------------------------------------------------- workbooks (report blanks)

X_NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')

# Cell styles of the report blanks (indexes into the cellXfs of X_STYLES).
(ST_PLAIN, ST_TITLE, ST_SUBTITLE, ST_NOTE, ST_LABEL, ST_FIELD, ST_HEAD, ST_CAPTION, ST_CODE, ST_VALUE,
 ST_SUM_CAPTION, ST_SUM_VALUE, ST_DATE, ST_CENTER_FIELD) = range(14)

X_STYLES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="dd.mm.yyyy"/></numFmts>
<fonts count="5">
<font><sz val="10"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
<font><b/><sz val="12"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
<font><b/><sz val="10"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
<font><i/><sz val="8"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
<font><sz val="11"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
</fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
<fill><patternFill patternType="solid"><fgColor rgb="FFF2F2F2"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="3">
<border><left/><right/><top/><bottom/><diagonal/></border>
<border><left style="thin"><color auto="1"/></left><right style="thin"><color auto="1"/></right><top style="thin"><color auto="1"/></top><bottom style="thin"><color auto="1"/></bottom><diagonal/></border>
<border><left/><right/><top/><bottom style="thin"><color auto="1"/></bottom><diagonal/></border>
</borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="14">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="3" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="right" vertical="top" wrapText="1"/></xf>
<xf numFmtId="0" fontId="4" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="4" fillId="0" borderId="2" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="2" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment vertical="center" wrapText="1" indent="1"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="0" fontId="2" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="2" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="164" fontId="4" fillId="0" borderId="2" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center"/></xf>
<xf numFmtId="0" fontId="4" fillId="0" borderId="2" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>'''

X_CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '%s'
                   '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
                   '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
                   '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
                   '</Types>')

X_ROOT_RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
               '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>'
               '</Relationships>')


def parse_ref(ref):
    letters = ''.join(ch for ch in ref if ch.isalpha())
    col = 0
    for ch in letters:
        col = col * 26 + ord(ch.upper()) - 64
    return int(ref[len(letters):]), col


def col_name(col):
    name = ''
    while col:
        col, rest = divmod(col - 1, 26)
        name = chr(65 + rest) + name
    return name


class Sheet:
    """One worksheet: cells by address, merged areas, column widths, row heights."""

    def __init__(self, name):
        self.name = name
        self.cells = {}  # (row, col) -> (kind, value, style); kind 's' text, 'n' number, 'f' formula, 'e' empty
        self.merges = []
        self.widths = {}
        self.heights = {}
        self.hidden = set()

    def text(self, ref, value, style=ST_PLAIN):
        self.cells[parse_ref(ref)] = ('s', value, style)

    def formula(self, ref, value, style=ST_PLAIN):
        self.cells[parse_ref(ref)] = ('f', value, style)

    def style(self, ref, style):
        """An empty cell with a style: a frame or a line to write on."""
        self.cells.setdefault(parse_ref(ref), ('e', None, style))

    def merge(self, area, style=None):
        """Merges an area; with a style, every cell of it takes the style (so that borders show whole)."""
        self.merges.append(area)
        if style is None:
            return
        first, last = area.split(':')
        (r1, c1), (r2, c2) = parse_ref(first), parse_ref(last)
        for r in range(r1, r2 + 1):
            for c in range(c1, c2 + 1):
                kind, value, _ = self.cells.get((r, c), ('e', None, style))
                self.cells[(r, c)] = (kind, value, style)


def sheet_xml(sheet, strings):
    rows = {}
    for (r, c), cell in sheet.cells.items():
        rows.setdefault(r, {})[c] = cell
    for r in list(sheet.heights) + list(sheet.hidden):
        rows.setdefault(r, {})
    body = ''
    for r in sorted(rows):
        attrs = ''
        if r in sheet.heights:
            attrs += ' ht="%s" customHeight="1"' % sheet.heights[r]
        if r in sheet.hidden:
            attrs += ' hidden="1"'
        cells = ''
        for c in sorted(rows[r]):
            kind, value, style = rows[r][c]
            ref = '%s%d' % (col_name(c), r)
            s = ' s="%d"' % style if style else ''
            if kind == 's':
                if value not in strings:
                    strings[value] = len(strings)
                cells += '<c r="%s"%s t="s"><v>%d</v></c>' % (ref, s, strings[value])
            elif kind == 'f':
                cells += '<c r="%s"%s><f>%s</f></c>' % (ref, s, escape(value))
            else:
                cells += '<c r="%s"%s/>' % (ref, s)
        body += '<row r="%d"%s>%s</row>' % (r, attrs, cells)
    cols = ''.join('<col min="%d" max="%d" width="%s" customWidth="1"/>' % (c, c, w)
                   for c, w in sorted(sheet.widths.items()))
    merges = ''
    if sheet.merges:
        merges = '<mergeCells count="%d">%s</mergeCells>' % (
            len(sheet.merges), ''.join('<mergeCell ref="%s"/>' % m for m in sheet.merges))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<worksheet %s><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>'
            '<sheetViews><sheetView workbookViewId="0"/></sheetViews>'
            '<sheetFormatPr defaultRowHeight="15"/><cols>%s</cols><sheetData>%s</sheetData>%s'
            '<pageMargins left="0.6" right="0.4" top="0.6" bottom="0.6" header="0.3" footer="0.3"/>'
            '<pageSetup paperSize="9" orientation="portrait" fitToWidth="1" fitToHeight="0"/></worksheet>'
            % (X_NS, cols, body, merges))


def write_xlsx(path, title, sheets):
    strings = {}
    sheet_parts = [sheet_xml(s, strings) for s in sheets]
    ordered = sorted(strings.items(), key=lambda kv: kv[1])
    shared = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
              % (len(ordered), len(ordered),
                 ''.join('<si><t xml:space="preserve">%s</t></si>' % escape(t) for t, _ in ordered)))
    workbook = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<workbook %s><bookViews><workbookView activeTab="0"/></bookViews><sheets>%s</sheets>'
                '<calcPr calcId="191029" fullCalcOnLoad="1"/></workbook>'
                % (X_NS, ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(s.name), k + 1, k + 1)
                                 for k, s in enumerate(sheets))))
    n = len(sheets)
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s'
            '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
            '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
            '</Relationships>'
            % (''.join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%d.xml"/>'
                       % (k + 1, k + 1) for k in range(n)), n + 1, n + 2))
    overrides = ''.join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                        % (k + 1) for k in range(n))
    parts = [
        ('[Content_Types].xml', X_CONTENT_TYPES % overrides),
        ('_rels/.rels', X_ROOT_RELS),
        ('docProps/core.xml', core(title)),
        ('xl/workbook.xml', workbook),
        ('xl/_rels/workbook.xml.rels', rels),
        ('xl/styles.xml', X_STYLES),
        ('xl/sharedStrings.xml', shared),
    ] + [('xl/worksheets/sheet%d.xml' % (k + 1), sheet_parts[k]) for k in range(n)]
    write_package(path, parts)


# Form 1-GPN (blank 21). Sheet 1, the title page: the program writes B6 (the
# territory), B7 (cleared), B9 (the quarter), D9 (the year), B11 and B13 (the
# head), B15 and B17 (the executor and telephone) and B19 (the date). Sheet 2:
# line Б-n in row 18 + n with its value in column F; the sum lines are SUM
# formulas of the blank.

GROUPS = [
    'содержание территорий, эксплуатация электроустановок, печей, газового и иного оборудования, '
    'технологические процессы, строительные работы',
    'организация пожарной безопасности, пути эвакуации, средства защиты, системы сигнализации и оповещения, '
    'обучение, противодымная защита',
    'средства и системы пожаротушения, противопожарные преграды',
    'готовность персонала, содержание пожарной охраны, водоснабжения, гидрантов и проездов',
    'лицензирование, сертификация продукции, техническая документация',
]

FORM1GPN_LINES = {
    1: 'Количество объектов защиты, подлежащих федеральному государственному пожарному надзору',
    2: 'Количество объектов защиты, на которые заведены контрольно-наблюдательные дела',
    3: 'Запланировано плановых проверок в отчетном периоде',
    4: 'Проведено плановых проверок',
    5: 'Выдано предписаний по результатам плановых проверок',
    6: 'из них предписаний об устранении несоответствия',
    7: 'Выявлено нарушений требований пожарной безопасности при плановых выездных проверках, всего '
       '(сумма строк Б-8 – Б-12)',
    13: 'Проведено внеплановых выездных проверок, всего (сумма строк Б-14 – Б-19)',
    14: 'по контролю исполнения ранее выданных предписаний',
    15: 'по обращениям и заявлениям о возникновении угрозы причинения вреда или о причинении вреда',
    16: 'в связи с установлением особого противопожарного режима',
    17: 'в связи с вводом в эксплуатацию, капитальным ремонтом, изменением класса функциональной пожарной опасности',
    18: 'по поручению Президента или Правительства Российской Федерации',
    19: 'по требованию прокурора',
    20: 'Выдано предписаний по результатам внеплановых выездных проверок',
    21: 'Выявлено нарушений при внеплановых выездных проверках, всего (сумма строк Б-22 – Б-26)',
    27: 'Составлено протоколов об административных правонарушениях по частям 12–14 статьи 19.5 КоАП РФ',
    28: 'Проведено внеплановых выездных проверок, согласованных с органами прокуратуры',
    29: 'Отказано органами прокуратуры в согласовании проведения внеплановых выездных проверок',
    30: 'Устранено нарушений требований пожарной безопасности, всего (сумма строк Б-31 – Б-35)',
    36: 'Доля выполненных пунктов предписаний, проверенных в отчетном периоде, %',
    40: 'Направлено информационных писем и представлений, всего',
    41: 'в органы государственной власти, прокуратуры, руководителям организаций и в средства массовой информации',
    42: 'в органы местного самоуправления',
}
for _base in (8, 22, 31):
    for _k, _text in enumerate(GROUPS):
        FORM1GPN_LINES[_base + _k] = ('в том числе: ' if _k == 0 else '') + _text
SUM_LINES = {7: (8, 12), 13: (14, 19), 21: (22, 26), 30: (31, 35)}
# Lines that stand under the line above them.
SUB_LINES = set(range(8, 13)) | set(range(14, 20)) | set(range(22, 27)) | set(range(31, 36)) | {6, 41, 42}


def form1gpn():
    title = Sheet('Титульный лист')
    title.widths = {1: 46, 2: 16, 3: 12, 4: 30}
    title.text('D1', 'Приложение № 1 к приказу ЗЕМК России от 26.08.2013 № 565', ST_NOTE)
    title.heights[1] = 24
    title.text('A3', 'ВЕДОМСТВЕННАЯ ОТЧЕТНОСТЬ', ST_SUBTITLE)
    title.merge('A3:D3')
    title.text('A4', 'СВЕДЕНИЯ', ST_TITLE)
    title.merge('A4:D4')
    title.text('A5', 'об осуществлении федерального государственного пожарного надзора (форма 1-ГПН)', ST_SUBTITLE)
    title.merge('A5:D5')
    title.heights[5] = 30
    # The captions and the lines the program writes on, with the rows' heights.
    for row, label, height in ((6, 'Наименование территории', 48),
                               (11, 'Должность руководителя организации', 30),
                               (13, 'Звание/ФИО руководителя организации', 30),
                               (15, 'ФИО дл, ответственного за составление формы', None),
                               (17, 'Номер контакт. тел.', None)):
        title.text('A%d' % row, label, ST_LABEL)
        title.merge('B%d:D%d' % (row, row), ST_FIELD)
        if height:
            title.heights[row] = height
    title.merge('B7:D7', ST_FIELD)
    title.text('A9', 'Сведения нарастающим итогом за', ST_LABEL)
    title.style('B9', ST_CENTER_FIELD)
    title.text('C9', 'квартал', ST_LABEL)
    title.style('D9', ST_FIELD)
    title.text('A19', 'Дата составления отчета', ST_LABEL)
    title.style('B19', ST_DATE)

    table = Sheet('Раздел 1')
    table.widths = {1: 30, 2: 20, 3: 20, 4: 20, 5: 9, 6: 13}
    table.text('A1', 'Раздел 1. Сведения об осуществлении федерального государственного пожарного надзора', ST_TITLE)
    table.merge('A1:F1')
    table.heights[1] = 34
    table.text('A2', '(нарастающим итогом с начала года)', ST_NOTE)
    table.merge('A2:F2')
    for r in range(3, 16):
        table.hidden.add(r)
    table.text('A17', 'Наименование показателя', ST_HEAD)
    table.merge('A17:D17', ST_HEAD)
    table.text('E17', 'Код строки', ST_HEAD)
    table.text('F17', 'Значение', ST_HEAD)
    table.heights[17] = 30
    table.text('A18', '1', ST_HEAD)
    table.merge('A18:D18', ST_HEAD)
    table.text('E18', '2', ST_HEAD)
    table.text('F18', '3', ST_HEAD)
    for line in range(1, 64):
        row = 18 + line
        text = FORM1GPN_LINES.get(line, '')
        if line in SUB_LINES and text:
            text = '   ' + text
        is_sum = line in SUM_LINES
        caption_style = ST_SUM_CAPTION if is_sum else ST_CAPTION
        if text:
            table.text('A%d' % row, text, caption_style)
        table.merge('A%d:D%d' % (row, row), caption_style)
        table.text('E%d' % row, 'Б-%d' % line, ST_SUM_VALUE if is_sum else ST_CODE)
        if is_sum:
            first, last = SUM_LINES[line]
            table.formula('F%d' % row, 'SUM(F%d:F%d)' % (18 + first, 18 + last), ST_SUM_VALUE)
        else:
            table.style('F%d' % row, ST_VALUE)
        if len(text) > 80:
            table.heights[row] = 27
    return [title, table]


# --------------------------------------------------------------------------- journal printouts

LANDSCAPE_WIDTH = 14854  # A4 landscape with 2 cm / 1.5 cm margins


def spread(weights, total=LANDSCAPE_WIDTH):
    """Column widths in proportion to weights, summing to total."""
    k = sum(weights)
    w = [total * x // k for x in weights]
    w[-1] += total - sum(w)
    return w


def header_row(widths, titles, sz=9):
    return [cell([para(t, align='center', b=True, sz=sz)], w, shade='E7E6E6', valign='center')
            for t, w in zip(titles, widths)]


def number_row(widths, sz=8):
    return [cell([para(str(k + 1), align='center', sz=sz)], w, shade='F2F2F2') for k, w in enumerate(widths)]


def empty_row(widths, sz=9):
    return [cell([para('', sz=sz)], w) for w in widths]


def control_sheet():
    """Blank 42: the object's particulars and four lists, each a header row and one data row."""
    w = [4200, 5438]
    labels = ['Наименование объекта', 'Принадлежность', 'Адрес', 'Форма собственности', 'Руководитель',
              'Ответственный за пожарную безопасность', 'Инспектор', 'Телефон']
    body = [para('ЛИСТ КОНТРОЛЯ НАДЗОРНО-ПРОФИЛАКТИЧЕСКОЙ РАБОТЫ НА ОБЪЕКТЕ', align='center', b=True, sz=13,
                 after=200),
            table(w, [[cell([para(t, b=True, sz=10)], w[0]), cell([para('', sz=10)], w[1])] for t in labels])]
    lists = [
        ('Пожары', [1600, 2700, 2700, 2638], ['Дата пожара', 'Подобъект, место возникновения',
                                                'Причина, ущерб', 'Результат, принятые меры']),
        ('Проверки', [1600, 4000, 2000, 2038], ['Дата окончания', 'Распоряжение, вид проверки',
                                                  'Документ', 'Номер документа']),
        ('Административная практика', [1400, 3400, 2400, 2438], ['Дата', 'Нарушитель',
                                                                   'Статья, решение, сумма', 'Вид дела']),
        ('Представления и информационные письма', [1600, 3000, 5038], ['Дата отправления', 'Вид',
                                                                        'Кому и по какому поводу']),
    ]
    for title, widths, titles in lists:
        body.append(para(title, b=True, sz=11, before=200, after=60))
        body.append(table(widths, [header_row(widths, titles), empty_row(widths)], header_rows=1))
    return body


def journal_npr():
    """Blank 41: the journal of supervision activity for a period."""
    widths = spread([5, 30, 14, 24, 14, 26])
    titles = ['№ п/п', 'Наименование и адрес объекта', 'Инспектор объекта', 'Распоряжение, вид и сроки проверки',
              'Должностное лицо, проводившее проверку', 'Итоговые документы']
    return [para('ЖУРНАЛ', align='center', b=True, sz=14),
            para('надзорно-профилактической работы', align='center', b=True, sz=12),
            para('за период с date1по date2', align='center', sz=12, after=200),
            table(widths, [header_row(widths, titles), empty_row(widths)], header_rows=1)]


def journal_inspections():
    """Blank 40: the journal of inspections, two header rows and one data row."""
    widths = spread([4, 14, 12, 9, 10, 12, 10, 9, 8, 10, 8, 7, 6, 12])
    titles = ['№ п/п', 'Адрес объекта', 'Наименование юридического лица, ИП', 'Ответственный инспектор',
              'Распоряжение', 'Вид и сроки проверки', 'Проводившее проверку лицо', 'Акт проверки',
              'Дата вручения акта', 'Предписание', 'Дата предписания', 'Срок исполнения', '№ КНД',
              'Протоколы, представления, письма']
    return [para('ЖУРНАЛ УЧЕТА ПРОВЕРОК', align='center', b=True, sz=14, after=200),
            table(widths, [header_row(widths, titles, sz=8), number_row(widths), empty_row(widths, sz=8)],
                  header_rows=2)]


def journal_inspections_go():
    """Blank 700019: the journal of inspections of civil defence and emergencies."""
    widths = spread([4, 18, 16, 8, 11, 14, 11, 9, 5, 5])
    titles = ['№ п/п', 'Наименование организации', 'Адрес', '№ КНД', 'Распоряжение', 'Вид и сроки проверки',
              'Акт проверки', 'Предписание', 'Выявлено нарушений', 'Предложено мероприятий']
    return [para('ЖУРНАЛ УЧЕТА ПРОВЕРОК', align='center', b=True, sz=14),
            para('в области гражданской обороны и защиты населения и территорий от чрезвычайных ситуаций',
                 align='center', sz=12, after=200),
            table(widths, [header_row(widths, titles, sz=8), number_row(widths), empty_row(widths, sz=8)],
                  header_rows=2)]


def result_nd():
    """Blank 60: the result of supervision activity; table 1 is written whole by the printout."""
    widths = spread([5, 27, 20, 16, 18, 14])
    return [para('organ_zemk_naim', align='center', b=True, sz=12),
            para('ond_name', align='center', sz=12),
            para('РЕЗУЛЬТАТЫ НАДЗОРНОЙ ДЕЯТЕЛЬНОСТИ (TYP_NADZOR)', align='center', b=True, sz=14, before=120),
            para('за период с date1по date2', align='center', sz=12, after=200),
            table(widths, [empty_row(widths)], header_rows=1)]


def journal_blanks():
    return [('journal42', 'Лист контроля НПР', control_sheet(), False),
            ('journal41', 'Журнал НПР', journal_npr(), True),
            ('journal40', 'Журнал учета проверок', journal_inspections(), True),
            ('journal700019', 'Журнал учета проверок (ГО и ЧС)', journal_inspections_go(), True),
            ('journal60', 'Результат НД', result_nd(), True)]


def report_blanks():
    return [('form1gpn', 'Форма 1-ГПН', form1gpn())] + control_report_blanks()



# --------------------------------------------------------------------------- fire statistics (blank 700060)
#
# Sheet 1: A1 the departments, A4 the title, E5/F5 the years and E6:F8, E11:F11
# the totals of the two periods; row 10 the prepared row of the object-kind
# groups (A name, E and F fires, G per cent), five rows, then row 16 the
# prepared row of the cause groups (A name, B/C fires, D/E dead, F/G injured)
# under the years of row 15, and the totals of row 17. The program inserts a
# row under a prepared row for each further group; the new row takes the
# format of the one above.

def fire_statistics():
    s = Sheet('Статистика пожаров')
    s.widths = {1: 46, 2: 11, 3: 11, 4: 11, 5: 12, 6: 12, 7: 12}
    s.merge('A1:G1')
    s.text('A1', '', ST_SUBTITLE)
    s.heights[1] = 30
    s.text('A2', 'Статистика пожаров', ST_TITLE)
    s.merge('A2:G2')
    s.text('A4', '', ST_SUBTITLE)
    s.merge('A4:G4')
    s.heights[4] = 30
    s.text('A5', 'Показатель', ST_HEAD)
    for c in 'BCD':
        s.style(c + '5', ST_HEAD)
    s.merge('A5:D5', ST_HEAD)
    s.style('E5', ST_HEAD)
    s.style('F5', ST_HEAD)
    s.text('G5', 'Изменение, %', ST_HEAD)
    for row, caption in ((6, 'Количество пожаров'), (7, 'Погибло людей'), (8, 'Травмировано людей')):
        s.text('A%d' % row, caption, ST_CAPTION)
        s.merge('A%d:D%d' % (row, row), ST_CAPTION)
        for c in 'EF':
            s.style('%s%d' % (c, row), ST_VALUE)
        s.formula('G%d' % row, 'IF(F%d=0,"",ROUND((E%d-F%d)/F%d*100,0))' % (row, row, row, row), ST_VALUE)
    s.text('A9', 'Пожары по видам объектов защиты', ST_SUM_CAPTION)
    for c in 'BCDEFG':
        s.style('%s9' % c, ST_SUM_CAPTION)
    s.merge('A9:G9', ST_SUM_CAPTION)
    # The prepared row of the object-kind groups.
    s.style('A10', ST_CAPTION)
    for c in 'BCDEFG':
        s.style('%s10' % c, ST_VALUE)
    s.text('A11', 'Материальный ущерб, руб.', ST_CAPTION)
    s.merge('A11:D11', ST_CAPTION)
    for c in 'EFG':
        s.style('%s11' % c, ST_VALUE)
    s.text('A13', 'Пожары, погибшие и травмированные по причинам', ST_SUBTITLE)
    s.merge('A13:G13')
    s.text('A14', 'Причина пожара', ST_HEAD)
    s.style('A15', ST_HEAD)
    s.merge('A14:A15', ST_HEAD)
    for first, caption in (('B', 'Пожаров'), ('D', 'Погибло'), ('F', 'Травмировано')):
        second = chr(ord(first) + 1)
        s.text(first + '14', caption, ST_HEAD)
        s.style(second + '14', ST_HEAD)
        s.merge('%s14:%s14' % (first, second), ST_HEAD)
        s.style(first + '15', ST_HEAD)
        s.style(second + '15', ST_HEAD)
    # The prepared row of the cause groups.
    s.style('A16', ST_CAPTION)
    for c in 'BCDEFG':
        s.style('%s16' % c, ST_VALUE)
    s.text('A17', 'Всего', ST_SUM_CAPTION)
    for c in 'BCDEFG':
        s.style('%s17' % c, ST_SUM_VALUE)
    return [s]


def control_report_blanks():
    return [('fires700060', 'Статистика пожаров', fire_statistics())]


# --------------------------------------------------------------------------- plans of the planning window
#
# Every plan workbook has its first data row (r0) and a prepared row after it,
# both framed; the program writes row after row from r0, inserting the rows it
# needs, and removes the prepared row. Blank 555 has only the prepared row at
# r0: a row goes in front of it for every organisation object.

def plan_header(sheet, row, titles, widths_from=1):
    for k, t in enumerate(titles):
        sheet.text('%s%d' % (col_name(widths_from + k), row), t, ST_HEAD)
        sheet.text('%s%d' % (col_name(widths_from + k), row + 1), str(k + 1), ST_HEAD)
    sheet.heights[row] = 64


def plan_data_rows(sheet, first, count, ncols, from_col=1):
    for r in range(first, first + count):
        for c in range(from_col, from_col + ncols):
            sheet.style('%s%d' % (col_name(c), r), ST_CAPTION)
        sheet.heights[r] = 30


def plan_five_years():
    """Blank 43: the five-year plan of the department's organisations of types 7 to 9."""
    s = Sheet('План')
    s.widths = {1: 6, 2: 34, 3: 30, 4: 14, 5: 30, 6: 16, 7: 18, 8: 10}
    s.text('A7', 'Орган надзора:', ST_LABEL)
    s.merge('B7:E7', ST_FIELD)
    s.text('A8', 'Адрес:', ST_LABEL)
    s.merge('B8:E8', ST_FIELD)
    s.text('F12', 'УТВЕРЖДАЮ', ST_SUBTITLE)
    s.merge('G13:H13', ST_FIELD)
    s.merge('G14:H14', ST_FIELD)
    s.merge('G16:H16', ST_FIELD)
    s.text('A19', 'ПЛАН', ST_TITLE)
    s.merge('A19:H19')
    s.text('A20', 'проведения плановых проверок на пять лет', ST_SUBTITLE)
    s.merge('A20:H20')
    plan_header(s, 24, ['№ п/п', 'Адрес объекта', 'Наименование организации', 'ОКАТО', 'Цель проверки',
                        'Дата окончания последней проверки', 'Срок проведения проверки',
                        'Срок проведения (раб. дней)'])
    plan_data_rows(s, 26, 2, 8)
    s.text('A28', 'Примечание: план составлен по плановым проверкам отдела.', ST_NOTE)
    s.merge('A28:H28')
    return [s]


def plan_individuals():
    """Blank 58: the plan for individual right-holders (organisation type 34)."""
    s = Sheet('План')
    s.widths = {1: 3, 2: 6, 3: 40, 4: 26, 5: 30, 6: 22, 7: 14, 8: 10}
    s.text('A7', 'Орган:', ST_LABEL)
    s.merge('B7:E7', ST_FIELD)
    s.text('A8', 'Адрес:', ST_LABEL)
    s.merge('B8:E8', ST_FIELD)
    s.text('F11', 'УТВЕРЖДАЮ', ST_SUBTITLE)
    s.merge('F12:H12', ST_FIELD)
    s.merge('F13:H13', ST_FIELD)
    s.merge('F16:H16', ST_FIELD)
    s.text('A19', 'ПЛАН', ST_TITLE)
    s.merge('A19:H19')
    s.text('A20', 'проведения плановых проверок физических лиц — правообладателей', ST_SUBTITLE)
    s.merge('A20:H20')
    plan_header(s, 24, ['№ п/п', 'Объект и его адрес', 'Правообладатель', 'Цель проверки',
                        'Дата окончания последней проверки', 'Месяц проверки', 'Срок (раб. дней)'], 2)
    plan_data_rows(s, 26, 2, 7, 2)
    s.text('B28', 'Примечание: план составлен по плановым проверкам отдела.', ST_NOTE)
    s.merge('B28:H28')
    return [s]


YEAR_PLAN_TITLES = ['Наименование юридического лица (ЮЛ) (филиала, представительства, обособленного '
                    'структурного подразделения), ФИО индивидуального предпринимателя (ИП)',
                    'Адрес места нахождения ЮЛ', 'Адрес места жительства ИП',
                    'Адрес места нахождения объектов', 'Адрес фактического осуществления деятельности',
                    'ОГРН', 'ИНН', 'Цель проведения проверки',
                    'Дата государственной регистрации ЮЛ, ИП', 'Дата окончания последней проверки',
                    'Дата начала осуществления деятельности', 'Иные основания',
                    'Основание проведения проверки', 'Месяц начала проверки', 'Срок (рабочих дней)',
                    'Срок (рабочих часов)', 'Форма проведения проверки']


def plan_fire_safety():
    """Blank 700010: the yearly fire-safety plan, one row per planned inspection and object."""
    s = Sheet('План')
    s.widths = {1: 4, 2: 30, 3: 22, 4: 14, 5: 22, 6: 22, 7: 15, 8: 13, 9: 24, 10: 12, 11: 12, 12: 12,
                13: 36, 14: 11, 15: 9, 16: 9, 17: 11}
    s.merge('A8:Q8', ST_TITLE)
    s.heights[8] = 34
    s.text('A15', 'Орган надзора:', ST_LABEL)
    s.merge('B15:H15', ST_FIELD)
    s.text('A20', 'Руководитель:', ST_LABEL)
    s.merge('E20:H20', ST_FIELD)
    s.text('A29', 'План проведения плановых проверок юридических лиц', ST_SUBTITLE)
    s.merge('A29:B29')
    s.merge('C29:H29', ST_SUBTITLE)
    titles = YEAR_PLAN_TITLES[:]
    titles[0] = 'Наименование ЮЛ, ИП, вид объекта'
    plan_header(s, 33, titles)
    plan_data_rows(s, 35, 2, 17)
    s.text('A37', 'Составлено по плановым проверкам отдела.', ST_NOTE)
    s.merge('A37:Q37')
    return [s]


def plan_civil_defence():
    """Blank 700011: the yearly civil-defence and emergency plan, a row per object of each organisation."""
    s = Sheet('План')
    s.widths = {1: 5, 2: 32, 3: 7, 4: 22, 5: 24, 6: 15, 7: 13, 8: 26, 9: 12, 10: 12, 11: 8, 12: 12,
                13: 8, 14: 8, 15: 13, 16: 24, 17: 16}
    s.merge('A8:Q8', ST_TITLE)
    s.heights[8] = 34
    s.merge('A9:Q9', ST_SUBTITLE)
    plan_header(s, 11, ['№ п/п', 'Наименование ЮЛ, ИП', 'Код региона', 'Населенный пункт', 'Адрес объекта',
                        'ОГРН', 'ИНН', 'Цель проведения проверки', 'Дата регистрации',
                        'Дата окончания последней проверки', 'Иные основания', 'Дата начала проверки',
                        'Срок (раб. дней)', 'Срок (раб. часов)', 'Форма проведения проверки',
                        'Орган надзора', 'Совместно с'])
    plan_data_rows(s, 13, 2, 17)
    s.text('A15', 'Составлено по плановым проверкам отдела.', ST_NOTE)
    s.merge('A15:Q15')
    return [s]


def plan_organisations():
    """Blank 555: the yearly plan by organisations; the prepared row is r0 itself."""
    s = Sheet('План')
    s.widths = {1: 32, 2: 7, 3: 16, 4: 24, 5: 15, 6: 13, 7: 26, 8: 24, 9: 30, 10: 9, 11: 12, 12: 8,
                13: 12, 14: 8, 15: 8, 16: 14, 17: 24, 18: 14}
    s.merge('A8:R8', ST_TITLE)
    s.heights[8] = 34
    s.merge('A9:R9', ST_SUBTITLE)
    plan_header(s, 19, ['Наименование ЮЛ, ИП', 'Код региона', 'Населенный пункт', 'Юридический адрес', 'ОГРН',
                        'ИНН', 'Цель проведения проверки', 'Ведомственная принадлежность', 'Адрес объекта',
                        'Год ввода', 'Дата окончания последней проверки', 'Иные основания',
                        'Дата начала проверки', 'Срок (раб. дней)', 'Срок (раб. часов)',
                        'Форма проведения проверки', 'Орган надзора', 'Совместно с'])
    plan_data_rows(s, 21, 1, 18)
    s.text('A22', 'Составлено по плановым проверкам отдела.', ST_NOTE)
    s.merge('A22:R22')
    return [s]


def plan_blanks():
    return [('plan43', 'План проведения плановых проверок на 5 лет', plan_five_years()),
            ('plan58', 'План проверок физических лиц', plan_individuals()),
            ('plan700010', 'Годовой план проверок (пожарная безопасность)', plan_fire_safety()),
            ('plan700011', 'Годовой план проверок (ГО и ЧС)', plan_civil_defence()),
            ('plan555', 'Годовой план проверок по организациям', plan_organisations())]


def plan_schedule():
    """Blank 45: the monthly plan-schedule; table 1, a header row, a number row and the first data row."""
    widths = [700, 2800, 2800, 2138, 1200]
    titles = ['№ п/п', 'Адрес объекта', 'Наименование организации, объекта', 'Вид и форма проверки',
              'Дата проверки']
    return [para('УТВЕРЖДАЮ', align='right', b=True, sz=12),
            para('INSPEK_FULL', align='right', sz=12, after=240),
            para('ПЛАН-ГРАФИК', align='center', b=True, sz=14),
            para('проведения проверок на mesagod', align='center', sz=12, after=200),
            table(widths, [header_row(widths, titles), number_row(widths), empty_row(widths)], header_rows=2)]

# --------------------------------------------------------------------------- administrative cases
#
# The documents of a case. Tables where the filler writes lists:
#     protocol_na_ul      table 3: the particulars, 27 rows; violations from row 28
#     protocol_na_fl      table 4: the offence, 20 rows; violations from row 21
#     protocol_vp_ul      table 4: the particulars, 24 rows; violations from row 25
#     protocol_vp_fl      table 4: the ban, 14 rows; violations from row 15
#     postanovl_nakaz_*   table 3: violations of the joined protocols, a header row, data from row 2
# The receipt (admpr_kvitan) carries no macros: it is printed without barcode.

def form_rows(rows, widths=(3600, 6038)):
    """Label / value rows of a particulars table."""
    out = []
    for label, value in rows:
        out.append([cell([para(label, sz=10)], widths[0]), cell([para(value, sz=11)], widths[1])])
    return out


def violation_row(width=FULL_WIDTH):
    return [cell([para('', align='both', sz=11)], width, span=2)]


def case_place_date(date_text):
    w = [4819, 4819]
    return table(w, [[cell([filled('Punkt1', sz=11), caption('(место составления)')], w[0]),
                      cell([filled(date_text, align='right', sz=11), caption('(дата составления)')], w[1])]],
                 borders=False)


def case_signatures():
    return signature_table([('dolgInspek', 'fioInspek2')])


def opred_vozbug():
    body = [letterhead(), case_place_date('«DEN1» MESAGOD1')]
    body += [
        para('ОПРЕДЕЛЕНИЕ', align='center', b=True, sz=14, before=240),
        para('о возбуждении дела об административном правонарушении', align='center', b=True),
        para('и проведении административного расследования', align='center', b=True, after=240),
        para('Я, dolgInspek fioInspek2, рассмотрев материалы проверки (#NOM_DAT_ACT#), установил(а), что '
             'LISO FIO_NAK1 допущены нарушения TYP_BEZ: spisoknar01.', align='both', first=567),
        para('Указанные нарушения образуют состав административного правонарушения, предусмотренного statya '
             'КоАП РФ.', align='both', first=567),
        para('MEMO1', align='both', first=567),
        para('Руководствуясь статьями 28.1 и 28.7 КоАП РФ,', align='both', first=567, before=120),
        para('ОПРЕДЕЛИЛ:', align='center', b=True, before=120, after=120),
        numbered(1, 'Возбудить в отношении LISA FIO_NAK1 дело об административном правонарушении по statya '
                    'КоАП РФ и провести административное расследование.'),
        numbered(2, 'Разъяснить лицу, в отношении которого возбуждено дело, права, предусмотренные статьей 25.1 '
                    'КоАП РФ.', after=240),
        case_signatures(),
        para('Копию определения получил(а) «DENCP1» MESAGODCP1 ___________________', before=240),
    ]
    return body


def entity_rows():
    """A protocol's legal entity and its legal representative."""
    return [
        ('Наименование юридического лица', 'FIO_NAK1'),
        ('Юридический адрес', 'MEST_J'),
        ('Фактический адрес', '#FACT_J#'),
        ('ИНН', 'INN'),
        ('ОГРН', 'OGRN'),
        ('Орган государственной регистрации', 'ORGAN_REG'),
        ('Номер регистрационного свидетельства', 'NOM_REG_SVED'),
        ('Банк', 'NAIM_BANK'),
        ('Банковские реквизиты', 'REKV_BANK'),
        ('Телефон', '#TL1#'),
        ('Законный представитель', 'ZAK_PRED_FIO1'),
        ('Должность представителя', 'PREDST_DOLG'),
        ('Дата рождения представителя', 'PREDST_DATR'),
        ('Место рождения представителя', '#MESTO_ROGD_2#'),
        ('Место жительства представителя', 'PREDST_MEST_JIT'),
        ('Документ, удостоверяющий личность представителя', 'PREDST_LICHNOST_DOC'),
        ('Документ, подтверждающий полномочия', 'PREDST_POLNOMOCH_DOC'),
    ]


def person_representative_rows():
    """A protocol's legal representative of a natural person."""
    return [
        ('Законный представитель', 'ZAK_PRED_FIO2'),
        ('Должность представителя', 'PREDST_DOLG'),
        ('Дата рождения представителя', 'PREDST_DATR'),
        ('Место рождения представителя', '#MESTO_ROGD_2#'),
        ('Место жительства представителя', 'PREDST_MEST_JIT'),
        ('Документ представителя', 'PREDST_LICHNOST_DOC'),
        ('Полномочия представителя', 'PREDST_POLNOMOCH_DOC'),
    ]


def protocol_na(ul):
    body = [letterhead(), case_place_date('«DAT_VDN3» DAT_VMS3')]
    body += [
        para('ПРОТОКОЛ № NOM1', align='center', b=True, sz=14, before=240),
        para('об административном правонарушении', align='center', b=True, after=120),
        para('Я, dolgInspek fioInspek2, в соответствии со статьей 28.2 КоАП РФ составил(а) настоящий протокол о '
             'том, что #NOM_DAT_ACT_FULL# выявлено следующее:', align='both', first=567, after=120),
    ]
    if ul:
        rows = [
            *entity_rows(),
            ('Свидетель', 'SVIDET1_FULLNAME, SVIDET1_ADR'),
            ('Свидетель', 'SVIDET2_FULLNAME, SVIDET2_ADR'),
            ('Потерпевший', 'POTERP1_FULLNAME, POTERP1_ADR'),
            ('Потерпевший', 'POTERP2_FULLNAME, POTERP2_ADR'),
            ('Понятой', 'PONAT1_FULLNAME, PONAT1_ADR'),
            ('Понятой', 'PONAT2_FULLNAME, PONAT2_ADR'),
            ('Время и место рассмотрения дела', 'MEST_RASSM_DAT, MEST_RASSM_ADR2'),
            ('Статья КоАП РФ', 'statya'),
            ('Объяснения законного представителя', 'OBYASN'),
            ('Нарушения (перечень)', '#spisoknar_strok#'),
        ]
        w = (3600, 6038)
        body.append(table(list(w), form_rows(rows, w) + [violation_row()]))
    else:
        rows = [
            ('Фамилия, имя, отчество', 'FIO_NAK1'),
            ('Дата рождения', 'DAT_R1'),
            ('Место рождения', '#MESTO_ROGD_1#'),
            ('Гражданство', 'FIZ_GRAGDANST'),
            ('Место регистрации', 'MEST_J'),
            ('Фактическое место жительства', '#FACT_J#'),
            ('Место работы', 'MEST_RAB_NAK'),
            ('Должность', 'DOLG1'),
            ('Заработная плата', 'ZARP_NAK'),
            ('Документ, удостоверяющий личность', 'DOCUMENT_NAK'),
            ('Прочее', '#DOP_INF_NAK#'),
            ('Телефон', '#TL1#'),
        ]
        w = (3600, 6038)
        body.append(table(list(w), form_rows(rows, w)))
        offence = [
            ('Свидетель', 'SVIDET1_INIC, SVIDET1_ADR'),
            ('Свидетель', 'SVIDET2_INIC, SVIDET2_ADR'),
            ('Потерпевший', 'POTERP1_INIC, POTERP1_ADR'),
            ('Потерпевший', 'POTERP2_INIC, POTERP2_ADR'),
            ('Понятой', 'PONAT1_INIC, PONAT1_ADR'),
            ('Понятой', 'PONAT2_INIC, PONAT2_ADR'),
            *person_representative_rows(),
            ('Время рассмотрения дела', 'MEST_RASSM_DAT'),
            ('Место рассмотрения дела', 'MEST_RASSM_ADR1'),
            ('Рассматривает', 'SUD_FIO1'),
            ('Статья КоАП РФ', 'statya'),
            ('Объяснения лица', 'OBYASN'),
            ('Нарушения (перечень)', '#spisoknar_strok#'),
            ('Гражданство (по документу)', 'GRAGDANST'),
        ]
        body.append(para('Сведения о правонарушении:', b=True, before=120, after=60))
        body.append(table(list(w), form_rows(offence, w) + [violation_row()]))
    body += [
        para('Перечень нарушений:', b=True, before=120),
        para('spisoknar01', align='both'),
        para('Лицу, в отношении которого возбуждено дело, разъяснены права, предусмотренные статьей 25.1 КоАП РФ, '
             'и статья 51 Конституции Российской Федерации.', align='both', before=120, after=240),
        case_signatures(),
        para('Копию протокола получил(а): «DAT_VRDN1» DAT_VRMS1 ____________ FIO_NAK2', before=240),
    ]
    return body


def protocol_vp(ul):
    """The protocol of a temporary ban of activity; table 3 names the offence protocol it follows."""
    body = [letterhead(), case_place_date('«DAT_VDN2» DAT_VMS2')]
    body += [
        para('ПРОТОКОЛ № NOM2', align='center', b=True, sz=14, before=240),
        para('о временном запрете деятельности', align='center', b=True, after=120),
        para('Я, dolgInspek fioInspek2, в соответствии со статьей 27.16 КоАП РФ составил(а) настоящий протокол о '
             'временном запрете деятельности LISY FIO_NAK1 в связи с нарушениями, выявленными #NOM_DAT_ACT_FULL#.',
             align='both', first=567, after=120),
    ]
    w = (3600, 6038)
    ban = [
        ('Протокол об административном правонарушении', 'от DAT_V3 по statya КоАП РФ'),
        ('Фактическая дата и время приостановления деятельности', '«____» ____________ 20___ г.   ____ ч. ____ мин.'),
    ]
    if ul:
        body.append(table(list(w), form_rows(ban, w)))
        rows = [
            *entity_rows(),
            ('Понятой', 'PONAT1_FULLNAME, PONAT1_ADR'),
            ('Понятой', 'PONAT2_FULLNAME, PONAT2_ADR'),
            ('Время и место рассмотрения дела', 'MEST_RASSM_DAT, MEST_RASSM_ADR2'),
            ('Рассматривает', 'SUD_FIO1'),
            ('Статья КоАП РФ', 'statya'),
            ('Объяснения законного представителя', 'OBYASN'),
            ('Нарушения, на время устранения которых запрещается деятельность', '#spisoknar_strok#'),
        ]
        body.append(table(list(w), form_rows(rows, w) + [violation_row()]))
    else:
        person = [
            ('Фамилия, имя, отчество', 'FIO_NAK1'),
            ('Дата рождения', 'DAT_R1'),
            ('Место рождения', '#MESTO_ROGD_1#'),
            ('Место регистрации', 'MEST_J'),
            ('Фактическое место жительства', '#FACT_J#'),
            ('Место работы', 'MEST_RAB_NAK'),
            ('Должность', 'DOLG1'),
            ('Документ, удостоверяющий личность', 'DOCUMENT_NAK'),
            ('Телефон', '#TL1#'),
        ]
        body.append(table(list(w), form_rows(person + ban, w)))
        ban = [
            ('Понятой', 'PONAT1_INIC, PONAT1_ADR'),
            ('Понятой', 'PONAT2_INIC, PONAT2_ADR'),
            *person_representative_rows(),
            ('Время рассмотрения дела', 'MEST_RASSM_DAT'),
            ('Место рассмотрения дела', 'MEST_RASSM_ADR1'),
            ('Рассматривает', 'SUD_FIO1'),
            ('Объяснения лица', 'OBYASN'),
            ('Нарушения, на время устранения которых запрещается деятельность', '#spisoknar_strok#'),
        ]
        body.append(para('Сведения о запрете:', b=True, before=120, after=60))
        body.append(table(list(w), form_rows(ban, w) + [violation_row()]))
    body += [
        para('Временный запрет деятельности применяется до рассмотрения дела судом, но не более чем на пять суток. '
             'Лицу, в отношении которого применен запрет, разъяснены права, предусмотренные статьей 25.1 КоАП РФ, '
             'и статья 51 Конституции Российской Федерации.', align='both', before=120, after=240),
        case_signatures(),
        para('Копию протокола получил(а): «DAT_VRDN2» DAT_VRMS2 ____________ FIO_NAK2', before=240),
    ]
    return body


def payment_requisites():
    w = [3600, 6038]
    return table(w, form_rows([
        ('Получатель', 'ZEMK_NAIM'),
        ('ИНН / КПП получателя', 'INP / KPB'),
        ('Банк получателя', 'BANK_POLUCH'),
        ('БИК', 'BIKB'),
        ('Счет банка / счет получателя', 'SCHEB / SCHEP'),
        ('ОКТМО', 'OKTMO'),
        ('КБК', 'KBK'),
        ('Срок уплаты', 'не позднее DAT_POS1'),
    ], w))


def postanovl(nakaz, ul):
    body = [letterhead(), case_place_date('«DAT_PDN1» DAT_PMS1')]
    title = 'о назначении административного наказания' if nakaz else 'о прекращении производства по делу'
    body += [
        para('ПОСТАНОВЛЕНИЕ № NOM3', align='center', b=True, sz=14, before=240),
        para(title, align='center', b=True, after=120),
        para('Я, KEM_W_PRD KEM_W_PRF2, рассмотрев дело об административном правонарушении в отношении LISA '
             'INFO1,', align='both', first=567),
        para('в присутствии #FIO_PRED_1#, установил(а):', align='both', first=567, after=120),
    ]
    if nakaz:
        body += [
            para('при проведении проверки (#NOM_DAT_ACT#) выявлены нарушения TYP_BEZ, ответственность за которые '
                 'предусмотрена #statyi# КоАП РФ:', align='both', first=567, after=60, keep_next=True),
        ]
        w = [FULL_WIDTH // 2, FULL_WIDTH - FULL_WIDTH // 2]
        body.append(table(w, [
            [cell([para('Нарушения требований', align='center', b=True, sz=10)], FULL_WIDTH, span=2,
                  shade='F2F2F2')],
            violation_row(),
        ], header_rows=1))
        body += [
            para('Руководствуясь статьями #sovok# 29.9, 29.10 КоАП РФ,', align='both', first=567, before=120),
            para('ПОСТАНОВИЛ:', align='center', b=True, before=120, after=120),
            numbered(1, 'Признать LISO FIO_NAK2 виновным(ой) в совершении административного правонарушения, '
                        'предусмотренного statya КоАП РФ, и назначить наказание в виде VID_NAK1.'),
            numbered(2, 'Изъятые вещи и документы: IZYAT_VEHI. Вещи, на которые наложен арест: AREST_VEHI. '
                        'Вещественные доказательства: DOKAZAT_VEHI. Издержки: IZDERG_VEHI.'),
            numbered(3, 'Штраф SUMMA3 руб. подлежит уплате не позднее 60 дней со дня вступления постановления в '
                        'законную силу (DAT_POSTS), идентификатор начисления IND_DOC.', after=120),
            payment_requisites(),
        ]
    else:
        body += [
            para('при проведении проверки (#NOM_DAT_ACT_FULL#) в отношении LISA FIO_NAK1 возбуждено дело об '
                 'административном правонарушении по statya КоАП РФ.', align='both', first=567),
            para('Обстоятельства, позволяющие прекратить дело: IZDERG_VEHI.', align='both', first=567),
            para('ПОСТАНОВИЛ:', align='center', b=True, before=120, after=120),
            numbered(1, 'Производство по делу об административном правонарушении в отношении LISA FIO_NAK2 '
                        'прекратить на основании STATYP КоАП РФ.', after=120),
        ]
    body += [
        para('Постановление вступает в законную силу «DAT_PDNS» DAT_PMSS и может быть обжаловано в течение 10 '
             'суток со дня вручения или получения его копии.', align='both', before=120, after=240),
        signature_table([('KEM_W_PRD', 'KEM_W_PRF1')]),
        para('Копию постановления получил(а) «DAT_PDN2» DAT_PMS2 ____________ #FIO_PRED_2#', before=240),
    ]
    return body


def admpr_kvitan():
    w = [2400, 7238]

    def part(title):
        return [cell([para(title, align='center', b=True, sz=10)], w[0], valign='center'),
                cell([
                    para('ZEMK_NAIM', sz=9, line_below=True), caption('(наименование получателя платежа)'),
                    para('ИНН INP   КПП KPB   ОКТМО OKATO', sz=9, line_below=True),
                    para('Счет получателя SCHEP в BANK_POLUCH', sz=9, line_below=True),
                    para('БИК BIKB   Кор. счет SCHEB   КБК KBK', sz=9, line_below=True),
                    para('Плательщик: FIO_NAK1, MEST_J', sz=9, line_below=True),
                    para('Штраф по постановлению № NOM3 от DAT_POST1', sz=9, line_below=True),
                    para('УИН IND_DOC1   Оплатить до DAT_POS1', sz=9, b=True, line_below=True),
                    para('Сумма платежа: SUMMA3 руб.      Подпись плательщика ____________', sz=9),
                ], w[1])]
    return [table(w, [part('Извещение'), part('Квитанция')]),
            para('Квитанция выдана к постановлению № NOM3 от «DAT_PDN1» DAT_PMS1.', sz=8, before=120)]


def determination(n, month, titles, finding, basis, points):
    """A determination of kind n: its date tokens, title lines, what was found, the legal basis and the
    numbered points; the copy's date at the foot."""
    body = [letterhead(), case_place_date('«DEN%d» %s' % (n, month))]
    body.append(para('ОПРЕДЕЛЕНИЕ', align='center', b=True, sz=14, before=240))
    for i, t in enumerate(titles):
        body.append(para(t, align='center', b=True, after=240 if i == len(titles) - 1 else 0))
    body += [para(text, align='both', first=567) for text in finding]
    body += [
        para(basis, align='both', first=567, before=120),
        para('ОПРЕДЕЛИЛ:', align='center', b=True, before=120, after=120),
    ]
    body += [numbered(i + 1, t, after=240 if i == len(points) - 1 else 0) for i, t in enumerate(points)]
    body += [case_signatures(), para('Копия определения направлена «DENCP%d» MESAGODCP%d' % (n, n), before=240)]
    return body


CASE_OPENING = 'в отношении LISA FIO_NAK1 по statya КоАП РФ'


def opred_istreb():
    return determination(2, 'MESAGOD_2', ['об истребовании сведений, необходимых для разрешения дела',
                                          'об административном правонарушении'],
                         ['Я, dolgInspek fioInspek2, рассмотрев материалы дела об административном правонарушении, '
                          'возбужденного ' + CASE_OPENING + ', установил(а):', 'MEMO2'],
                         'Руководствуясь статьей 26.10 КоАП РФ,',
                         ['Истребовать у LISY FIO_NAK1 следующие сведения: MEMO3.',
                          'Сведения представить в трехдневный срок со дня получения настоящего определения.'])


def opred_naznach_time():
    return determination(3, 'MESAGOD_3', ['о назначении времени и места рассмотрения дела',
                                          'об административном правонарушении'],
                         ['Я, dolgInspek fioInspek2, при подготовке к рассмотрению дела об административном '
                          'правонарушении, возбужденного ' + CASE_OPENING + ', установил(а):', 'MEMO4'],
                         'Руководствуясь статьями 29.1 и 29.4 КоАП РФ,',
                         ['Назначить рассмотрение дела на OP_DAT_V3 по адресу: MEST_RASSM_ADR1.',
                          'Дело рассматривает SUD_FIO1.', 'Вызвать на рассмотрение дела LISY FIO_NAK1.'])


def opred_pered():
    return determination(4, 'MESAGOD4', ['о передаче дела об административном правонарушении',
                                         'на рассмотрение по подведомственности'],
                         ['Я, dolgInspek fioInspek2, рассмотрев материалы дела об административном правонарушении, '
                          'возбужденного ' + CASE_OPENING + ', установил(а), что рассмотрение дела не относится к '
                          'компетенции органа, в который оно поступило.'],
                         'Руководствуясь пунктом 5 части 1 статьи 29.4 КоАП РФ,',
                         ['Передать дело на рассмотрение по подведомственности: MEST_RASSM_ADR1.'])


def opred_ekspert():
    return determination(5, 'MESAGOD5', ['о назначении экспертизы'],
                         ['Я, dolgInspek fioInspek2, рассмотрев материалы дела об административном правонарушении, '
                          'возбужденного ' + CASE_OPENING + ', установил(а), что для разрешения дела необходимы '
                          'специальные познания.'],
                         'Руководствуясь статьей 26.4 КоАП РФ,',
                         ['Назначить экспертизу и поставить перед экспертом следующие вопросы: MEMO5.',
                          'Предоставить в распоряжение эксперта следующие материалы: MEMO6.'])


def ground_document(title, about, decision):
    body = [letterhead()]
    body += [
        para(title, align='center', b=True, sz=14, before=240),
        para(about, align='center', b=True, after=240),
        para('Я, dolgInspek fioInspek2, рассмотрев поступившие материалы, касающиеся объекта ObjctName (AdresObjct), '
             'установил(а):', align='both', first=567),
        para('__________________________________________________________________________________', first=567),
        para(decision, align='both', first=567, before=120, after=240),
        case_signatures(),
    ]
    return body


def ground_blanks():
    return [
        ('prot_pered_pod', 'Определение о передаче материалов по подведомственности',
         ground_document('ОПРЕДЕЛЕНИЕ', 'о передаче материалов по подведомственности',
                         'На основании статьи 28.8 КоАП РФ материалы передать по подведомственности в '
                         '____________________________________________.')),
        ('dap_otkaz', 'Определение об отказе в возбуждении дела об административном правонарушении',
         ground_document('ОПРЕДЕЛЕНИЕ', 'об отказе в возбуждении дела об административном правонарушении',
                         'На основании статьи 24.5 КоАП РФ в возбуждении дела об административном правонарушении '
                         'отказать.')),
    ]


def further_case_blanks():
    return [
        ('opred_istreb', 'Определение об истребовании сведений', opred_istreb()),
        ('opred_naznach_time', 'Определение о назначении времени и места рассмотрения дела', opred_naznach_time()),
        ('opred_pered', 'Определение о передаче дела по подведомственности', opred_pered()),
        ('opred_ekspert', 'Определение о назначении экспертизы', opred_ekspert()),
    ] + ground_blanks()


def izv_syd_pr(ul):
    """The notice sending an unpaid fine to the bailiffs."""
    party = 'юридического лица' if ul else 'гражданина (должностного лица)'
    body = [letterhead(),
            para('Исх. № #NUM_ISH_SSP# от #DAT_PRINUD#', sz=11, before=120),
            para('Начальнику отдела судебных приставов', align='right', sz=12, before=120),
            para('по месту нахождения ' + party, align='right', sz=12, after=240),
            para('ИЗВЕЩЕНИЕ', align='center', b=True, sz=14),
            para('о направлении постановления для принудительного исполнения', align='center', b=True, after=240),
            para('Направляю для принудительного исполнения постановление № NOM3 от «DAT_PDN1» DAT_PMS1 о назначении '
                 'административного наказания в виде VID_NAK1, вынесенное в отношении LISA FIO_NAK1, MEST_J.',
                 align='both', first=567),
            para('Копия постановления вручена «DAT_PDN2» DAT_PMS2, постановление вступило в законную силу '
                 '«DAT_PDNS» DAT_PMSS. Срок добровольной уплаты штрафа истёк, штраф не уплачен '
                 '(идентификатор начисления IND_DOC).', align='both', first=567, after=120),
            payment_requisites(),
            para('Приложение: копия постановления на 1 л.', sz=11, before=240, after=240),
            signature_table([('KEM_W_PRD', 'KEM_W_PRF1')])]
    return body


def uvedomlenie():
    """The notice to the person about an unpaid fine."""
    body = [letterhead(),
            para('LISY', align='right', sz=12, before=120),
            para('FIO_NAK1', align='right', sz=12),
            para('MEST_J', align='right', sz=12, after=240),
            para('УВЕДОМЛЕНИЕ', align='center', b=True, sz=14, after=240),
            para('Постановлением № NOM3 от «DAT_PDN1» DAT_PMS1 вам назначено административное наказание в виде '
                 'VID_NAK1. Постановление вручено «DAT_PDN2» DAT_PMS2 и вступило в законную силу «DAT_PDNS» '
                 'DAT_PMSS.', align='both', first=567),
            para('Сведения об уплате штрафа (идентификатор начисления IND_DOC) к настоящему времени не поступили. '
                 'Просим в срок до «DAT_PDN4» DAT_PMS4 представить документ об уплате штрафа. В случае неуплаты '
                 'материалы будут направлены судебному приставу-исполнителю для принудительного взыскания, а '
                 'неуплата штрафа в срок влечёт ответственность по ч. 1 ст. 20.25 КоАП РФ.',
                 align='both', first=567, after=240),
            signature_table([('KEM_W_PRD', 'KEM_W_PRF1')])]
    return body


def case_blanks():
    return [
        ('opred_vozbug', 'Определение о возбуждении дела и административном расследовании', opred_vozbug()),
        ('protocol_na_ul', 'Протокол об административном правонарушении (ЮЛ)', protocol_na(True)),
        ('protocol_na_fl', 'Протокол об административном правонарушении (ФЛ)', protocol_na(False)),
        ('postanovl_nakaz_ul', 'Постановление о назначении административного наказания (ЮЛ)', postanovl(True, True)),
        ('postanovl_nakaz_fl', 'Постановление о назначении административного наказания (ФЛ)', postanovl(True, False)),
        ('postanovl_prd_ul', 'Постановление о прекращении дела (ЮЛ)', postanovl(False, True)),
        ('postanovl_prd_fl', 'Постановление о прекращении дела (ФЛ)', postanovl(False, False)),
        ('admpr_kvitan', 'Квитанция на уплату штрафа', admpr_kvitan()),
        ('izv_syd_pr_ul', 'Извещение судебному приставу (ЮЛ)', izv_syd_pr(True)),
        ('izv_syd_pr_fl', 'Извещение судебному приставу (ФЛ)', izv_syd_pr(False)),
        ('uvedomlenie', 'Уведомление субъекту административного дела', uvedomlenie()),
        ('protocol_vp_ul', 'Протокол о временном запрете деятельности (ЮЛ)', protocol_vp(True)),
        ('protocol_vp_fl', 'Протокол о временном запрете деятельности (ФЛ)', protocol_vp(False)),
    ]


# --------------------------------------------------------------------------- the set

def blanks():
    out = []
    for suffix, title in (('', ''), ('_go', ' (ГО)'), ('_chs', ' (ЗНТЧС)')):
        s = SUPERVISION[suffix]
        out.append(('rasp' + suffix, 'Распоряжение о проведении проверки' + title, rasp(s)))
        out.append(('act' + suffix, 'Акт проверки' + title, act(s)))
        out.append(('predp' + suffix, 'Предписание' + title, predp(s)))
    out.append(('forma13', 'Титульный лист контрольно-наблюдательного дела', forma13()))
    out += case_blanks()
    out += further_case_blanks()
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'schema', 'blanks')
    os.makedirs(folder, exist_ok=True)
    for kind, title, body in blanks():
        path = os.path.join(folder, kind + '.docx')
        write_docx(path, title, body)
        print(path)
    for name, title, body, landscape in journal_blanks():
        path = os.path.join(folder, name + '.docx')
        write_docx(path, title, body, landscape)
        print(path)
    for name, title, sheets in report_blanks():
        path = os.path.join(folder, name + '.xlsx')
        write_xlsx(path, title, sheets)
        print(path)
    for name, title, sheets in plan_blanks():
        path = os.path.join(folder, name + '.xlsx')
        write_xlsx(path, title, sheets)
        print(path)
    path = os.path.join(folder, 'plan45.docx')
    write_docx(path, 'План-график проведения проверок', plan_schedule())
    print(path)


if __name__ == '__main__':
    main()
