/*
 * Builds the common frame of the postcode list windows and answers the base class's calls for
 * closing, deleting and searching. The constructor creates the grid, entry box and counter; a
 * derived constructor then adds its inputs with addBox and finishes with layOut. All work on the
 * one table m_table, which the derived class opens.
 */
#include "core/address/TxPostcodeForm.h"

#include "core/address/TxZipCode.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/module/xModule.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListButton;

TxPostcodeForm::TxPostcodeForm(bool roadNames, QWidget* parent) : TxListForm(parent), m_roadNames(roadNames) {
    setModal(true);

    Grid = new qb::kit::TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setGrid(Grid);
    // A double click goes through the Change button, so it takes the same path as the button
    // itself.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { press(button(ListButton::Change)); });

    GroupBoxInput = new QGroupBox(this);
    GroupBoxInput->setObjectName(QStringLiteral("GroupBoxInput"));
    m_entryForm = new QFormLayout(GroupBoxInput);
    setEntryBox(GroupBoxInput);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
}

TxPostcodeForm::~TxPostcodeForm() = default;

// Creates the input, ties it to the table field and adds its row; the order of the calls is the
// order on screen. The field name also makes the object name: "SIDO" gives "xEditSIDO".
TxEdit* TxPostcodeForm::addBox(const char* field, const QString& caption, int width) {
    auto* e = new TxEdit(GroupBoxInput);
    e->setObjectName(QStringLiteral("xEdit") + QLatin1String(field));
    e->SetMaxLength(width);
    bindField(e, QLatin1String(field), true);
    m_entryForm->addRow(caption, e);
    return e;
}

// Call it once, after the buttons exist: it installs the window's layout, and a widget takes only
// one.
void TxPostcodeForm::layOut(const QList<QWidget*>& extras, const QList<QPushButton*>& buttons,
                            QWidget* statusLine) {
    auto* side = new QVBoxLayout;
    side->addWidget(GroupBoxInput);
    for (QWidget* w : extras)
        side->addWidget(w);
    auto* pairs = new QGridLayout;
    // Button 5, counted from 0, lands in row 2, column 1; an odd count leaves the last right-hand
    // place empty.
    for (int i = 0; i < buttons.size(); ++i)
        pairs->addWidget(buttons[i], i / 2, i % 2);
    side->addLayout(pairs);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addWidget(LabelCount);
    top->addStretch(1);
    auto* l = new QGridLayout(this);
    l->addLayout(top, 0, 0);
    l->addWidget(Grid, 1, 0);
    // The side column spans both the top row and the grid row.
    l->addLayout(side, 0, 1, 2, 1);
    if (statusLine) l->addWidget(statusLine, 2, 0, 1, 2);
    resize(1000, 600);
}

void TxPostcodeForm::CloseTables() {
    m_table.close();
}

QString TxPostcodeForm::DeleteQuestion() const {
    return xTrim(m_table.field(QStringLiteral("ZIPCODE"))) + QStringLiteral("\r\r") +
           xTrim(m_table.field(QStringLiteral("ETC"))) + QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

// The entry box title shows the search while the modal window is open, then returns to the word of
// the current state. The result is 0 when nothing was chosen.
qint64 TxPostcodeForm::SearchRecord() {
    GroupBoxInput->setTitle(QStringLiteral("자료찾기"));
    TxZipCode zip;
    const qint64 rec = zip.SeekRecord(m_roadNames);
    GroupBoxInput->setTitle(stateWord());
    return rec;
}
