/*
 * Builds the three-page settings window of the company card and moves the values between its
 * controls and CorpCardSettings. The constructor makes the controls and files those of pages two
 * and three in hashes keyed by field digits, which it takes from the field lists of
 * CorpCardSettings. FormShow reads the stored settings into the controls; Settings collects them
 * again into a new object, which Save writes before it closes the window. The constructor,
 * FormShow and Settings walk the same field lists, so a field added there needs a caption here
 * too.
 */
#include "company/card/TFormCorpMainSet.h"

#include "core/kit/xEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using qb::company::CorpCardSettings;

namespace {

// Shared by the title box of page one and the caption boxes of page two. QLineEdit also cuts text
// set by code at its maximum length, so a stored word of ten characters is shown, and saved again,
// as its first eight.
QLineEdit* corpWordBox(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(8);
    e->setFixedWidth(110);
    return e;
}

} // namespace

TFormCorpMainSet::TFormCorpMainSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormCorpMainSet"));
    setWindowTitle(QStringLiteral(" 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNCorpMainSet"), 270, 330);

    Pages = new QTabWidget(this);
    // The page has no parent until addTab hands it to Pages, which then owns it together with its
    // controls.
    auto* basic = new QWidget;
    CheckBoxNoZip = new QCheckBox(QStringLiteral("1. 우편번호 입력시 하이폰(-)을 자동입력하지 않습니다."), basic);
    CheckBoxGoMemo =
        new QCheckBox(QStringLiteral("2. 고객정보를 입력하다가 ALT+M을 누르면 메모장으로 이동합니다."), basic);
    CheckBoxAddPic = new QCheckBox(QStringLiteral("3. 그림참조 화면을 같이 보여줍니다."), basic);
    CheckBoxCorpMode =
        new QCheckBox(QStringLiteral("4. 화면상단의 업체관리를 다음과 같은 제목으로 변경합니다"), basic);
    EditCorpWord = corpWordBox(basic);
    auto* bl = new QVBoxLayout(basic);
    bl->addWidget(CheckBoxNoZip);
    bl->addWidget(CheckBoxGoMemo);
    // Second line of option 2, in a label of its own, indented by spaces to stand under that
    // caption.
    bl->addWidget(new QLabel(QStringLiteral("      이때 자료의 마지막이 아니라 첫 번째 줄로 이동하게 합니다."), basic));
    bl->addWidget(CheckBoxAddPic);
    bl->addWidget(CheckBoxCorpMode);
    auto* word = new QHBoxLayout;
    word->addSpacing(20);
    word->addWidget(EditCorpWord);
    word->addWidget(new QLabel(QStringLiteral("프로그램 종료하고 다시 실행해야 반영됩니다"), basic));
    word->addStretch(1);
    bl->addLayout(word);
    bl->addStretch(1);
    Pages->addTab(basic, QStringLiteral(" 1.기본설정 "));

    auto* captions = new QWidget;
    auto* cl = new QGridLayout(captions);
    cl->setVerticalSpacing(2);
    // Matched to CaptionFields() by position alone: rowNames[i] is the caption of field i. There
    // are 13 names, so that list may hold at most 13 fields, and a change of its order must be
    // made here as well.
    const QStringList rowNames = {"1. 구분일자", "2. 고객분류", "3. 업 체 명", "4. 개업일자", "5. 년매출액",
                                  "6. 종업원수", " 7. 비고 - 1", " 8. 비고 - 2", " 9. 비고 - 3",
                                  "10. 기타 - 1", "11. 기타 - 2", "12. 기타 - 3", "13. 기타 - 4"};
    for (int i = 0; i < CorpCardSettings::CaptionFields().size(); ++i) {
        const QString f = CorpCardSettings::CaptionFields()[i];
        auto* own = new QCheckBox(rowNames[i], captions);
        own->setObjectName(QStringLiteral("CheckBoxCHK") + f);
        auto* edit = corpWordBox(captions);
        edit->setObjectName(QStringLiteral("EditFLD") + f);
        CheckBoxOwn[f] = own;
        EditWord[f] = edit;
        cl->addWidget(own, i, 0);
        cl->addWidget(edit, i, 1);
        // The third box is made only inside this loop, so HangulFields() must stay a subset of
        // CaptionFields(); for a field outside it FormShow would find no box and call through a
        // null pointer.
        if (CorpCardSettings::HangulFields().contains(f)) {
            auto* han = new QCheckBox(QStringLiteral("한글"), captions);
            han->setObjectName(QStringLiteral("CheckBoxHAN") + f);
            CheckBoxHangul[f] = han;
            cl->addWidget(han, i, 2);
        }
    }
    // Column 3 holds nothing and takes all the spare width, which keeps the boxes together at the
    // left.
    cl->setColumnStretch(3, 1);
    Pages->addTab(captions, QStringLiteral(" 2.화면표시변경 "));

    auto* dupes = new QWidget;
    auto* dl = new QVBoxLayout(dupes);
    dl->addWidget(new QLabel(QStringLiteral("신규로 자료를 입력할 때 다음 항목의 중복검사를 합니다."), dupes));
    // Paired with DuplicateFields() by position, like the captions above: seven names for at most
    // seven fields.
    const QStringList dupeNames = {"1. 업체명",         "2. 대표자 휴대폰", "3. 담당자 휴대폰", "4. 사업부전화번호",
                                   "5. 사업부팩스번호", "6. 본사전화번호",  "7. 본사팩스번호"};
    for (int i = 0; i < CorpCardSettings::DuplicateFields().size(); ++i) {
        const QString f = CorpCardSettings::DuplicateFields()[i];
        auto* b = new QCheckBox(dupeNames[i], dupes);
        b->setObjectName(QStringLiteral("CheckBoxDUP") + f);
        CheckBoxDuplicate[f] = b;
        dl->addWidget(b);
    }
    dl->addStretch(1);
    Pages->addTab(dupes, QStringLiteral(" 3.중복검사 "));

    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    onClick(ButtonSave, [this] { Save(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Pages, 1);
    l->addLayout(buttons);
    resize(560, 520);
}

TFormCorpMainSet::~TFormCorpMainSet() = default;

// Reloads the controls from the store, so edits dropped by an earlier cancel do not come back.
// value() gives an unticked box or an empty word for a field that the settings do not contain.
void TFormCorpMainSet::FormShow() {
    const CorpCardSettings s = CorpCardSettings::Read(CorpCardSettings::Defaults::Window);
    CheckBoxNoZip->setChecked(s.NoZip);
    CheckBoxGoMemo->setChecked(s.GoMemo);
    CheckBoxAddPic->setChecked(s.AddPic);
    CheckBoxCorpMode->setChecked(s.CorpMode);
    EditCorpWord->setText(s.CorpWord);
    for (const QString& f : CorpCardSettings::CaptionFields()) {
        CheckBoxOwn[f]->setChecked(s.Own.value(f));
        EditWord[f]->setText(s.Word.value(f));
    }
    for (const QString& f : CorpCardSettings::HangulFields())
        CheckBoxHangul[f]->setChecked(s.Hangul.value(f));
    for (const QString& f : CorpCardSettings::DuplicateFields())
        CheckBoxDuplicate[f]->setChecked(s.Duplicates.value(f));
    Pages->setCurrentIndex(0);
}

// Reads the controls as they stand and leaves the store alone. The hashes are const here, so
// operator[] returns the pointer and inserts nothing.
CorpCardSettings TFormCorpMainSet::Settings() const {
    CorpCardSettings s;
    s.NoZip = CheckBoxNoZip->isChecked();
    s.GoMemo = CheckBoxGoMemo->isChecked();
    s.AddPic = CheckBoxAddPic->isChecked();
    s.CorpMode = CheckBoxCorpMode->isChecked();
    // Words are taken whether or not the box beside them is ticked, so unticking an option does
    // not lose its text.
    s.CorpWord = EditCorpWord->text();
    for (const QString& f : CorpCardSettings::CaptionFields()) {
        s.Own[f] = CheckBoxOwn[f]->isChecked();
        s.Word[f] = EditWord[f]->text();
    }
    for (const QString& f : CorpCardSettings::HangulFields())
        s.Hangul[f] = CheckBoxHangul[f]->isChecked();
    for (const QString& f : CorpCardSettings::DuplicateFields())
        s.Duplicates[f] = CheckBoxDuplicate[f]->isChecked();
    return s;
}

// Writes before accept(), so a caller that reads the settings after OK finds the new values.
void TFormCorpMainSet::Save() {
    Settings().Write();
    accept();
}
