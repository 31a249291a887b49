#include "platform/office/package.h"

#include <gtest/gtest.h>

namespace {

QByteArray text(int n, char c)
{
    return QByteArray(n, c);
}

// Replacing the last entries of an archive that was read from bytes must
// leave both the old and the new archive intact (the zip library once freed
// memory it did not own on this path).
TEST(Package, ReplacingTheLastEntryOfAReadArchive)
{
    office::Package p;
    p.clear();
    p.write(QStringLiteral("[Content_Types].xml"), text(300, 'a'));
    p.write(QStringLiteral("_rels/.rels"), text(300, 'b'));
    p.write(QStringLiteral("word/document.xml"), text(300, 'c'));
    const QByteArray first = p.toData(nullptr);
    ASSERT_FALSE(first.isEmpty());

    office::Package q;
    ASSERT_TRUE(q.openData(first, nullptr));
    q.write(QStringLiteral("word/document.xml"), text(350, 'd'));
    const QByteArray second = q.toData(nullptr);
    ASSERT_FALSE(second.isEmpty());

    office::Package r;
    ASSERT_TRUE(r.openData(second, nullptr));
    EXPECT_EQ(r.read(QStringLiteral("word/document.xml")), text(350, 'd'));
    EXPECT_EQ(r.read(QStringLiteral("_rels/.rels")), text(300, 'b'));
    // The source archive is untouched.
    EXPECT_EQ(q.read(QStringLiteral("_rels/.rels")), text(300, 'b'));
}

} // namespace
