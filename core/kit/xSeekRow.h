#pragma once
// SeekRow: the search row of the quick-search windows and the keys it shares
// with the list under it.
//
// The row: the caption "찾을 자료는[F8]", the search box (Enter in it searches
// and never moves on, nor do the arrows) and the "▷" button, laid out in one
// line (`Layout`), and the result line (`Result`), which each window places
// where its design has it. What the windows do differently is in `Look`.
//
// Once served with the window's list, its search and its choice:
// - "▷" and Enter in the box search; Enter or a double click in the list
//   chooses; F8 selects the search text and focuses it;
// - the up and down arrows (without a modifier), while the list does not have
//   the focus, move the list one record (past the last it stays on the last)
//   and give it the focus (keyDown, from the window's FormKeyDown);
// - showHits reports a filtered search: nothing found names it and selects
//   the search text again, one record is chosen at once, more are counted and
//   the list takes the focus.

#include <QString>

#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;
class TxEdit;

namespace qb::kit {

class TxDBGrid;
class TxForm;

class SeekRow {
  public:
    struct Look {
        QString boxName;     // the search box's object name
        int buttonWidth = 0; // of "▷"; 0: what its caption asks
        QString resultColor; // of the result line's text, a style sheet colour ("red")
    };

    SeekRow(TxForm* form, const Look& look);
    // The window's handlers hold on to the row: it stays where it was made.
    SeekRow(const SeekRow&) = delete;
    SeekRow& operator=(const SeekRow&) = delete;

    QLabel* Caption = nullptr;
    TxEdit* Box = nullptr;
    QPushButton* Button = nullptr;
    QLabel* Result = nullptr;
    QHBoxLayout* Layout = nullptr; // the caption, the box and the button; the box widens

    // The window laid out around the row: the row, `hint` (when given) and the
    // result line in a column that widens, `choices` (when given) beside them; the list
    // under them, then `ok` and `cancel` on the right.
    void layOutWindow(QWidget* choices, QWidget* list, QPushButton* ok, QPushButton* cancel,
                      QWidget* hint = nullptr);
    // Connects the row and the list to the window's search and choice. A
    // window without a list of its own (the record search) passes none: then
    // only the box, "▷" and F8 are served.
    void serve(TxDBGrid* list, std::function<void()> search, std::function<void()> choose);
    // Enter and the arrows as above; true when the key was taken.
    bool keyDown(QKeyEvent* e) const;

    // The search text selected and focused.
    void focus() const;
    // The result line cleared, the search text selected and focused.
    void reset() const;
    // As on showing the window: the search text one blank, then reset().
    void start() const;
    void sayBlank() const; // "찾을 자료가 공백입니다. ..."
    void sayNone() const;  // "해당자료가 없습니다. ..."
    // The outcome of a search that left `hits` records in the list.
    void showHits(qint64 hits) const;

  private:
    TxForm* m_form;
    TxDBGrid* m_list = nullptr;
    std::function<void()> m_search;
    std::function<void()> m_choose;
};

} // namespace qb::kit
