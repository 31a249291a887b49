#include "platform/exchange/xmlguard.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

QString faultOf(const QByteArray& xml, const XmlLimits& limits = {4, 3, 10})
{
    QByteArray bytes = xml;
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    return xmlShapeFault(b, limits);
}

TEST(XmlGuard, LimitsAndWhatNoWriterMakes)
{
    struct Case {
        const char* what;
        QByteArray xml;
        const char* fault; // empty: passes
    };
    const std::vector<Case> cases = {
        {"plain", "<?xml version=\"1.0\"?><a x=\"1\"><b><c><d/></c></b></a>", ""},
        {"four deep", "<a><b><c><d>t</d></c></b></a>", ""},
        {"five deep", "<a><b><c><d><e/></d></c></b></a>", ""}, // a closed empty element adds no depth
        {"five open", "<a><b><c><d><e>t</e></d></c></b></a>", "элементы вложены глубже 4 уровней"},
        {"siblings do not add", "<a><b/><b></b><b><c/></b><b>t</b></a>", ""},
        {"three attributes", "<a x='1' y=\"2\" z='3'/>", ""},
        {"four attributes", "<a w='1' x='1' y=\"2\" z='3'/>", "у элемента больше 3 атрибутов"},
        {"signs inside values", "<a x='a=b>c/' y=\"<<\"><b/></a>", ""},
        {"a long value", "<a x='12345678901'/>", "значение атрибута длиннее 10 байт"},
        {"a long text is not a value", "<a>1234567890123456789</a>", ""},
        {"a comment and CDATA", "<a><!-- <b><c><d><e> x=1 --><![CDATA[<b><c><d><e>]]></a>", ""},
        {"a document type", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", "файл содержит объявление типа документа (DTD)"},
        {"a document type in small letters", "<!doctype a><a/>", "файл содержит объявление типа документа (DTD)"},
        {"an entity outside", "<a><!ENTITY x \"y\"></a>", "неизвестная разметка <!ENTITY "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(faultOf(c.xml).toStdString(), std::string(c.fault));
    }
}

TEST(XmlGuard, LargeHostileInputsEndQuickly)
{
    QByteArray attrs = "<a";
    for (int i = 0; i < 200000; ++i)
        attrs += " a" + QByteArray::number(i) + "=\"1\"";
    attrs += "/>";
    const QByteArray deep = QByteArray("<a>").repeated(200000);
    const QByteArray value = "<a x=\"" + QByteArray(20 << 20, 'v') + "\"/>";
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(faultOf(attrs, {}), QStringLiteral("у элемента больше 64 атрибутов"));
    EXPECT_EQ(faultOf(deep, {}), QStringLiteral("элементы вложены глубже 256 уровней"));
    EXPECT_EQ(faultOf(value, {}), QStringLiteral("значение атрибута длиннее 65536 байт"));
    EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace
