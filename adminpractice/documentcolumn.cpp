/*
 * Appends a vertical button column to a dialog's layout and wires its actions to the caller's two
 * handlers. Printing and closing first call storeFocused() and go no further when it returns
 * false, while removal goes straight to its handler. The returned pointers let the window reach
 * the widgets afterwards.
 */
#include "adminpractice/documentcolumn.h"

#include "adminpractice/personaledit.h"
#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace adminpractice {

DocumentColumn addDocumentColumn(QDialog* window, QBoxLayout* root, const std::function<void(bool)>& print,
                                 const std::function<void()>& remove)
{
    DocumentColumn c;
    auto* column = new QVBoxLayout;
    c.print = ui::button(QStringLiteral("BtnPrint"), QStringLiteral("Печать"), window, QStyle::SP_FileIcon);
    auto* menu = new QMenu(c.print);
    QAction* now = menu->addAction(QStringLiteral("Печать"));
    QAction* choose = menu->addAction(QStringLiteral("выбрать бланк для печати"));
    c.print->setMenu(menu);
    c.remove = ui::button(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), window, QStyle::SP_TrashIcon);
    c.exit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), window, QStyle::SP_DialogCloseButton);
    column->addWidget(c.print);
    column->addWidget(c.remove);
    column->addStretch(1);
    c.note = new QLabel(kPersonalDataHint, window);
    c.note->setObjectName(QStringLiteral("LabelPersonal"));
    c.note->setWordWrap(true);
    c.note->setFixedWidth(150);
    column->addWidget(c.note);
    column->addWidget(c.exit);
    root->addLayout(column);

    // The handlers are captured by value because the reference parameters are gone by the time a
    // click arrives. Passing window as context ends the connection with it.
    QObject::connect(now, &QAction::triggered, window, [print] {
        ui::runGuarded([&] {
            if (ui::Binder::storeFocused())
                print(false);
        });
    });
    QObject::connect(choose, &QAction::triggered, window, [print] {
        ui::runGuarded([&] {
            if (ui::Binder::storeFocused())
                print(true);
        });
    });
    // No storeFocused() here, so a refused field value can't block the deletion.
    QObject::connect(c.remove, &QPushButton::clicked, window, [remove] { ui::runGuarded(remove); });
    QPushButton* exit = c.exit;
    // A click doesn't move the focus on every platform, so it is taken explicitly and the edited
    // field loses it before storing. On refusal the window stays open.
    QObject::connect(exit, &QPushButton::clicked, window, [window, exit] {
        exit->setFocus();
        if (ui::Binder::storeFocused())
            window->accept();
    });
    return c;
}

} // namespace adminpractice
