/*
 * Tests the hand-over between code that needs a picker and whichever part has registered one, and
 * the object kind filter that the kind picker fills. A caller gets the registered function's
 * answer, or nullopt and a message when none is registered. The registrations and ObjectKindFilter
 * are global, so each test has to leave them empty.
 */
#include "shell/mainlogic.h"
#include "shell/objectkinds.h"
#include "shell/pickers.h"

#include "platform/ui/messages.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class RegisteredPickers : public testing::Test {
protected:
    void SetUp() override { previous_ = ui::setMessages(&messages_); }
    // Clears both pickers because the registered lambdas capture locals of the finished test by
    // reference.
    void TearDown() override
    {
        pickers::setOrganisationPicker({});
        pickers::setKindPicker({});
        ui::setMessages(previous_);
    }
    QStringList spravki() const { return messages_.texts(ui::MessageKind::Spravka); }

    ui::ScriptedMessages messages_;
    ui::Messages* previous_ = nullptr;
};

TEST_F(RegisteredPickers, WithoutAnOwnerTheCallerIsToldItIsUnavailable)
{
    // nullopt means that no picker exists, which differs from a picker that was shown and returned
    // an answer.
    EXPECT_EQ(pickers::pickOrganisation({3, QStringLiteral("2310000001")}), std::nullopt);
    EXPECT_EQ(pickers::chooseObjectKinds(), std::nullopt);
    EXPECT_EQ(spravki(), (QStringList{QStringLiteral("Реестр ЮЛ/ИП: функция пока недоступна"),
                                      QStringLiteral("Виды объекта: функция пока недоступна")}));
}

TEST_F(RegisteredPickers, TheRegisteredPickerGetsTheRequestAndItsAnswerComesBack)
{
    std::vector<pickers::OrganisationRequest> asked;
    pickers::setOrganisationPicker([&asked](const pickers::OrganisationRequest& r) {
        asked.push_back(r);
        // The answer is derived from the request, so context 6 must come back as 106; a fixed
        // value would not prove that the request arrived.
        return r.context + 100;
    });
    EXPECT_EQ(pickers::pickOrganisation({6, QStringLiteral("2310000001"), nullptr, pickers::UsedInn::Installer}),
              std::optional<int>(106));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].context, 6);
    EXPECT_EQ(asked[0].callerInn, QStringLiteral("2310000001"));
    EXPECT_EQ(asked[0].usedInn, pickers::UsedInn::Installer);

    QWidget owner;
    QWidget* parent = nullptr;
    pickers::setKindPicker([&parent](QWidget* p) {
        parent = p;
        // The picker stores the chosen kinds in the global filter itself; its return value only
        // says whether a choice was made.
        ObjectKindFilter = ObjectKinds{101};
        return true;
    });
    EXPECT_EQ(pickers::chooseObjectKinds(&owner), std::optional<bool>(true));
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(ObjectKindFilter, ObjectKinds{101});
    EXPECT_TRUE(spravki().isEmpty());

    // An owner that goes away leaves the callers with the unavailable answer again.
    pickers::setKindPicker({});
    EXPECT_EQ(pickers::chooseObjectKinds(&owner), std::nullopt);
    EXPECT_EQ(spravki(), QStringList{notAvailableText(pickers::kKindPickerName)});
    // TearDown does not touch the filter, so it is emptied here for the tests that follow.
    ObjectKindFilter.clear();
}

TEST(ObjectKindsFilter, KeepsKindCodesOnceAndRendersThemAsParameters)
{
    // The second 402 is dropped, as are 0, 1000 and -7, while 999 is kept. The rest stay in order
    // of first appearance, not sorted.
    const ObjectKinds kinds{402, 101, 402, 0, 1000, -7, 999};
    EXPECT_EQ(kinds.codes(), (QList<int>{402, 101, 999}));
    EXPECT_TRUE(kinds.contains(101));
    EXPECT_FALSE(kinds.contains(0));

    // An entry already in the map must survive, because the condition adds its parameters to those
    // of the caller's query.
    QVariantMap params{{QStringLiteral("R"), 123001}};
    // Begins with " and " so it can be appended to an existing where clause; the brackets keep the
    // "or" parts together. Parameters are numbered from 0 after the given prefix, and their values
    // are texts.
    EXPECT_EQ(kinds.condition(QStringLiteral("a.COD_IDENT"), QStringLiteral("K"), params),
              QStringLiteral(" and (a.COD_IDENT starting with :K0 or a.COD_IDENT starting with :K1 or "
                             "a.COD_IDENT starting with :K2)"));
    EXPECT_EQ(params, (QVariantMap{{QStringLiteral("R"), 123001},
                                   {QStringLiteral("K0"), QStringLiteral("402")},
                                   {QStringLiteral("K1"), QStringLiteral("101")},
                                   {QStringLiteral("K2"), QStringLiteral("999")}}));

    // Each user names its own column and parameters.
    QVariantMap other;
    EXPECT_EQ(ObjectKinds{172}.condition(QStringLiteral("C.COD_IDENT"), QStringLiteral("F10_"), other),
              QStringLiteral(" and (C.COD_IDENT starting with :F10_0)"));
    EXPECT_EQ(other.value(QStringLiteral("F10_0")), QVariant(QStringLiteral("172")));

    // No kinds: no condition, no parameters.
    QVariantMap none;
    ObjectKinds empty;
    EXPECT_TRUE(empty.isEmpty());
    // An empty filter adds nothing to the query, so all kinds stay in the result.
    EXPECT_TRUE(empty.condition(QStringLiteral("a.COD_IDENT"), QStringLiteral("K"), none).isEmpty());
    EXPECT_TRUE(none.isEmpty());
    ObjectKinds cleared{101};
    cleared.clear();
    EXPECT_EQ(cleared, empty);
}

} // namespace
