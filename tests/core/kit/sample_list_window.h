/*
 * Builds a working list window over an in-memory table of goods, so that the kit's list form can
 * be driven without files on disk. The constructor does all the wiring: settings, grid columns,
 * entry fields bound to table columns, buttons, sort choices and layout. The overrides then supply
 * the table and the few steps where the price needs its own handling. The table comes from
 * outside, for instance from makeGoodsTable, and has to outlive the window.
 */
#pragma once
// A small list window over a code table, built on the kit as a business
// window would be: it declares its table, grid, inputs, buttons and rules.

#include "memory_table.h"

#include "core/kit/TxGrid.h"
#include "core/kit/TxListForm.h"
#include "core/kit/xEdit.h"
#include "core/module/xModule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TFormSampleGood : public qb::kit::TxListForm {
  public:
    explicit TFormSampleGood(MemoryTable* table, QWidget* parent = nullptr)
        : TxListForm(parent), m_source(table) {
        using namespace qb::kit;
        setObjectName(QStringLiteral("FormSampleGood"));
        setWindowTitle(QStringLiteral(" 자료관리 > 품목등록"));

        ListSettings s;
        s.positionKey = QStringLiteral("SampleGood");
        s.defaultTop = 100;
        s.defaultLeft = 2;
        s.gridName = QStringLiteral("SampleGood");
        s.sortSection = QStringLiteral("SampleGood");
        s.startAtLast = false;
        configure(s);

        Grid = new TxDBGrid(this);
        Grid->setColumns(
            {{QStringLiteral("CODE01"), QStringLiteral("순번"), 40},
             {QStringLiteral("CODE02"), QStringLiteral("품목"), 120},
             {QStringLiteral("CODE03"), QStringLiteral("단가"), 80, 'R', QStringLiteral("##,###,##0")},
             {QStringLiteral("CODE04"), QStringLiteral("재고"), 40, 'C'}});
        setGrid(Grid);
        Grid->addFontItem(QStringLiteral("&1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"));
        Grid->addResetItem(
            QStringLiteral("&2. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"));

        // The entry widgets are children of the group box because the layout that places them is
        // installed on it, not on the window.
        Entry = new QGroupBox(this);
        EditCode = new QLineEdit(Entry);
        EditName = new QLineEdit(Entry);
        EditPrice = new TxEdit(Entry);
        EditPrice->SetTextFormat(QStringLiteral("99,999,999"));
        CheckSoldOut = new QCheckBox(QStringLiteral("품절상태"), Entry);
        bindField(EditCode, QStringLiteral("CODE01"));
        bindField(EditName, QStringLiteral("CODE02"), true);
        bindField(EditPrice, QStringLiteral("CODE03"), true);
        // The box stands for a text in CODE04, not a flag: of the sample records only 002 holds
        // that text.
        bindCheck(CheckSoldOut, QStringLiteral("CODE04"), QStringLiteral("품절"));
        setEntryBox(Entry);
        Counter = new QLabel(this);
        setCounterLabel(Counter);
        EditSeek = new QLineEdit(this);

        addButton(ListButton::New, QStringLiteral("입력[F2]"));
        addButton(ListButton::Change, QStringLiteral("수정[F3]"));
        addButton(ListButton::Delete, QStringLiteral("삭제[F4]"));
        addButton(ListButton::Search, QStringLiteral("검색[F5]"));
        addButton(ListButton::Sort, QStringLiteral("정렬[F6]"));
        addButton(ListButton::Save, QStringLiteral("저장[F12]"));
        addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));
        addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
        setSortChoices({{QStringLiteral("1.순번순")}, {QStringLiteral("2.품목순")}},
                       QStringLiteral("SampleSort"), 320, 370);

        auto* entry = new QGridLayout(Entry);
        entry->addWidget(EditCode, 0, 0);
        entry->addWidget(EditName, 1, 0);
        entry->addWidget(EditPrice, 2, 0);
        entry->addWidget(CheckSoldOut, 3, 0);
        auto* l = new QGridLayout(this);
        l->addWidget(createNavigator(), 0, 0);
        l->addWidget(Counter, 0, 1);
        l->addWidget(EditSeek, 0, 2);
        l->addWidget(Grid, 1, 0, 4, 1);
        l->addWidget(Entry, 1, 1, 1, 2);
        int row = 2;
        // The cell follows from the enum's numeric value, not from the order of this list: a value
        // of 5 gives row 2 + 2 = 4 and column 1 + 1 = 2. Renumbering ListButton therefore moves
        // the buttons.
        for (ListButton b : {ListButton::New, ListButton::Change, ListButton::Delete, ListButton::Search,
                             ListButton::Sort, ListButton::Save, ListButton::Cancel, ListButton::Close})
            l->addWidget(button(b), row + (int(b) / 2), 1 + int(b) % 2);
    }

    qb::kit::TxDBGrid* Grid;
    QGroupBox* Entry;
    QLineEdit* EditCode;
    QLineEdit* EditName;
    TxEdit* EditPrice;
    QCheckBox* CheckSoldOut;
    QLabel* Counter;
    QLineEdit* EditSeek;
    // Call counts of OpenTables and CloseTables, public so that a test can read them.
    int opens = 0;
    int closes = 0;

  protected:
    // Hands over the same table object at each call, and CloseTables only counts, so records
    // changed in one session are still there at the next open.
    void OpenTables() override {
        ++opens;
        setTable(m_source);
    }
    void CloseTables() override { ++closes; }
    void ClearEntry() override {
        TxListForm::ClearEntry();
        // Comes after the base has cleared the fields, otherwise that clearing could undo the
        // zero.
        EditPrice->SetText(QStringLiteral("0"));
    }
    void WriteEntry() override {
        TxListForm::WriteEntry();
        // CODE03 is also bound to the box, so this runs after the base and has the last word: the
        // price is stored as bare digits, such as 12000, without the separators of the edit mask.
        table()->setField(QStringLiteral("CODE03"), QString::number(xStrToInt(EditPrice->Text())));
    }
    QString DeleteQuestion() const override {
        // Reads the current record, so the table must stand on the one to be deleted. For the
        // first sample record the question starts with "001 / 김".
        return table()->field(QStringLiteral("CODE01")) + QStringLiteral(" / ") +
               xTrim(table()->field(QStringLiteral("CODE02"))) + QStringLiteral("\r\r확실히 삭제하겠습니까?");
    }
    // Soft seek on the current order for the text of the search box.
    qint64 SearchRecord() override {
        // Returns a record number, or 0 for no hit. An empty box returns before the seek, so the
        // cursor stays put; a code past the last, such as 004, leaves the cursor at the end and
        // gives 0.
        const QString text = xTrim(EditSeek->text());
        if (text.isEmpty()) return 0;
        table()->seek(text);
        return table()->eof() ? 0 : table()->recNo();
    }

  private:
    MemoryTable* m_source;
};

// The two tags follow the same order as the window's two sort choices, code and then name. The
// caller owns the table.
inline std::unique_ptr<MemoryTable> makeGoodsTable() {
    auto t = std::make_unique<MemoryTable>(
        QList<MemoryTable::Field>{{QStringLiteral("CODE01"), 3},
                                  {QStringLiteral("CODE02"), 14},
                                  {QStringLiteral("CODE03"), 9, 'N'},
                                  {QStringLiteral("CODE04"), 4}},
        QList<MemoryTable::Tag>{{QStringLiteral("CODE01"), {QStringLiteral("CODE01")}},
                                {QStringLiteral("CODE02"), {QStringLiteral("CODE02")}}});
    t->add({QStringLiteral("001"), QStringLiteral("김"), QStringLiteral("12000")});
    t->add({QStringLiteral("002"), QStringLiteral("곶감"), QStringLiteral("35000"), QStringLiteral("품절")});
    t->add({QStringLiteral("003"), QStringLiteral("절임배추"), QStringLiteral("28000")});
    return t;
}
