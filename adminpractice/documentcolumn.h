#pragma once
// The button column of a case document window (determinations, protocols):
// "Печать" with its menu ("Печать", "выбрать бланк для печати"),
// "Удалить", the note on personal data and "Выход", which stores the field
// being edited and closes the window.
#include <functional>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;

namespace adminpractice {

struct DocumentColumn {
    QPushButton* print = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* exit = nullptr;
    QLabel* note = nullptr;
};

// print gets whether the blank is to be chosen first; both handlers run guarded.
DocumentColumn addDocumentColumn(QDialog* window, QBoxLayout* root, const std::function<void(bool)>& print,
                                 const std::function<void()>& remove);

} // namespace adminpractice
