#!/usr/bin/env python3
"""Writes the system blanks of the documents database as .docx files.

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


def document(body):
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


def write_docx(path, title, body):
    parts = [
        ('[Content_Types].xml', CONTENT_TYPES),
        ('_rels/.rels', ROOT_RELS),
        ('docProps/core.xml', core(title)),
        ('word/_rels/document.xml.rels', DOC_RELS),
        ('word/document.xml', document(body)),
        ('word/styles.xml', STYLES),
        ('word/settings.xml', SETTINGS),
    ]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, date_time=(2014, 4, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data.encode('utf-8'))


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


# --------------------------------------------------------------------------- the set

def blanks():
    out = []
    for suffix, title in (('', ''), ('_go', ' (ГО)'), ('_chs', ' (ЗНТЧС)')):
        s = SUPERVISION[suffix]
        out.append(('rasp' + suffix, 'Распоряжение о проведении проверки' + title, rasp(s)))
        out.append(('act' + suffix, 'Акт проверки' + title, act(s)))
        out.append(('predp' + suffix, 'Предписание' + title, predp(s)))
    out.append(('forma13', 'Титульный лист контрольно-наблюдательного дела', forma13()))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'schema', 'blanks')
    os.makedirs(folder, exist_ok=True)
    for kind, title, body in blanks():
        path = os.path.join(folder, kind + '.docx')
        write_docx(path, title, body)
        print(path)


if __name__ == '__main__':
    main()
