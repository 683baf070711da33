/*
 * Runs a modal search that walks the opener's cursor record by record until one record's joined
 * fields match the typed text. The constructor builds the controls from a FindLook and hands the
 * seek row a callback to Search, which folds the typed text once, moves the cursor and tests each
 * record through matches. The cursor itself holds the search position between calls, so a hit
 * leaves it on the record found and a miss leaves it at the end. Table must be set by the opener
 * before a search can do anything.
 */
#include "core/kit/TxFindDialog.h"

#include "core/kit/TxCursor.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qb::kit {

TxFindDialog::TxFindDialog(const FindLook& look, QWidget* parent) : TxForm(parent), m_look(look) {
    setObjectName(QStringLiteral("FormFind"));
    setWindowTitle(QStringLiteral(" 자료찾기"));
    setModal(true);
    setPositionKey(look.positionKey, look.defTop, look.defLeft);

    m_row = std::make_unique<SeekRow>(this, SeekRow::Look{QStringLiteral("EditData"), 32, QStringLiteral("blue")});
    m_row->Result->setObjectName(QStringLiteral("StaticTextResult"));
    m_row->Box->setMinimumWidth(220);

    auto* conditions = new QGroupBox(QStringLiteral("검색조건"), this);
    CheckBoxCase = new QCheckBox(QStringLiteral("대소문자구분"), conditions);
    CheckBoxCase->setObjectName(QStringLiteral("CheckBoxCase"));
    CheckBoxMiddle = new QCheckBox(QStringLiteral("중간문자검색"), conditions);
    CheckBoxMiddle->setObjectName(QStringLiteral("CheckBoxMiddle"));
    auto* c = new QVBoxLayout(conditions);
    c->addWidget(CheckBoxCase);
    c->addWidget(CheckBoxMiddle);

    auto* scope = new QGroupBox(QStringLiteral("검색범위"), this);
    RadioButtonCurrent = new QRadioButton(QStringLiteral("현재부터"), scope);
    RadioButtonCurrent->setObjectName(QStringLiteral("RadioButtonCurrent"));
    RadioButtonFirst = new QRadioButton(QStringLiteral("처음부터"), scope);
    RadioButtonFirst->setObjectName(QStringLiteral("RadioButtonFirst"));
    auto* s = new QVBoxLayout(scope);
    s->addWidget(RadioButtonCurrent);
    s->addWidget(RadioButtonFirst);

    ButtonClose = newButton("ButtonClose", QStringLiteral("종료[Esc]"));
    onClick(ButtonClose, [this] { accept(); });
    bindKey(Qt::Key_Escape, ButtonClose);

    auto* search = new QGroupBox(this);
    search->setObjectName(QStringLiteral("GroupBoxSearch"));
    auto* g = new QVBoxLayout(search);
    g->addLayout(m_row->Layout);
    for (const QString& line : look.hints) {
        auto* hint = new QLabel(line, search);
        hint->setObjectName(QStringLiteral("LabelHint"));
        g->addWidget(hint);
    }
    g->addWidget(m_row->Result);
    g->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(conditions);
    right->addWidget(scope);
    right->addStretch(1);
    right->addWidget(ButtonClose);
    auto* l = new QHBoxLayout(this);
    l->addWidget(search, 1);
    l->addLayout(right);

    m_row->serve(nullptr, [this] { Search(); }, {});
    // A new text is searched from the first record again.
    connect(m_row->Box, &QLineEdit::textEdited, this, [this] { RadioButtonFirst->setChecked(true); });
    // Taken once the layout is complete, since the hint depends on it: a hint of 480 by 200 gives
    // 520 by 200, a wider one keeps its width.
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

TxFindDialog::~TxFindDialog() = default;

QString TxFindDialog::NotFoundText() {
    return QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다.");
}

// Puts the switches back to the FindLook's values, dropping what the user had changed; the text in
// the box is not touched here.
void TxFindDialog::FormShow() {
    CheckBoxCase->setChecked(m_look.caseSensitive);
    CheckBoxMiddle->setChecked(m_look.substring);
    RadioButtonFirst->setChecked(true);
    m_row->Result->clear();
    m_row->focus();
}

bool TxFindDialog::FormKeyDown(QKeyEvent* e) {
    return m_row->keyDown(e);
}

// Only the outer ends are trimmed, so padding between fields stays: "AB" stored four wide,
// followed by "CD", gives "AB  CD", which a search for "ABCD" does not match.
QString TxFindDialog::RecordText() const {
    QString text;
    for (const QString& f : m_look.fields)
        text += Table->field(f);
    return xTrim(text);
}

QString TxFindDialog::ResultText() const {
    if (m_look.resultLine) return m_look.resultLine(*Table);
    QStringList parts;
    // A blank field still takes its place in the line, as in "A, , C".
    for (const QString& f : m_look.resultFields.isEmpty() ? m_look.fields : m_look.resultFields)
        parts << xTrim(Table->field(f));
    return parts.join(QStringLiteral(", "));
}

// `wanted` must already be trimmed and folded as Search does it, because only the record's side is
// folded here. With case ignored, "Abc12" is tested as "ABC12": "BC" matches as a substring but
// not as a whole.
bool TxFindDialog::matches(const QString& wanted) const {
    QString text = RecordText();
    if (!CheckBoxCase->isChecked()) text = xUpperAscii(text);
    return CheckBoxMiddle->isChecked() ? text.contains(wanted) : text == wanted;
}

bool TxFindDialog::Search() {
    if (!Table || !Table->active()) return false;
    QString wanted = xTrim(m_row->Box->Text());
    // An empty text occurs in every string, so a substring search would stop at the first record.
    if (wanted.isEmpty()) {
        m_row->sayBlank();
        m_row->focus();
        return false;
    }
    if (!CheckBoxCase->isChecked()) wanted = xUpperAscii(wanted);
    bool hit = false;
    {
        const ControlsDisabled still(*Table);
        const WaitCursor wait;
        if (RadioButtonFirst->isChecked())
            Table->goTop();
        else
            Table->skip(1);
        for (; !Table->eof(); Table->skip(1)) {
            if (matches(wanted)) {
                hit = true;
                // Read while the cursor stands on the match; after a miss the previous result line
                // stays.
                m_row->Result->setText(ResultText());
                break;
            }
        }
    }
    if (!hit) xMessage(NotFoundText());
    QApplication::beep();
    RadioButtonCurrent->setChecked(true);
    if (OnMoved) OnMoved();
    m_row->focus();
    return hit;
}

} // namespace qb::kit
