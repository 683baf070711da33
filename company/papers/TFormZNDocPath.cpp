/*
 * Runs a small modal window that sets the folder for document files. The constructor lays out the
 * notes, the path box and the buttons; FormShow then fills in the data folder and the current
 * setting. The text of xEditPath is the only state: ChooseFolder overwrites it, typing changes it,
 * and nothing is stored until SaveClick hands it to SetDocumentPath.
 */
#include "company/papers/TFormZNDocPath.h"

#include "company/papers/DocumentRecords.h"
#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormZNDocPath::TFormZNDocPath(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNDocPath"));
    setWindowTitle(QStringLiteral(" 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNDocPath"), 160, 120);

    auto* group = new QGroupBox(QStringLiteral(" 문서파일 경로설정 "), this);
    auto* g = new QVBoxLayout(group);
    for (const char* note : {"개인용버전을 사용하는 경우 사용자가 원하는 위치로 지정이 가능합니다.",
                             "폴더위치는 사용자가 원하는 위치로 지정이 가능합니다.",
                             "네트워크버전을 사용하는 경우 문서파일의 보관위치는 서버컴퓨터로 한정되며",
                             "문서파일경로는 고객자료가 저장되는 위치와 다르게 지정하시고",
                             "백업이나 관리를 관리자가 직접 하셔야 합니다.",
                             "{ 환경정보-서버지정 }에서 지정된 데이타베이스의 경로위치는 아래와 같습니다."})
        g->addWidget(new QLabel(QString::fromUtf8(note), group));
    LabelData = new QLabel(group);
    LabelData->setObjectName(QStringLiteral("LabelData"));
    g->addWidget(LabelData);
    xEditPath = new TxEdit(group);
    xEditPath->setObjectName(QStringLiteral("xEditPath"));
    xEditPath->SetImeMode(TxEdit::ImeMode::Alpha);
    ButtonChoose = newButton("ButtonChoose", QStringLiteral("위치변경"));
    auto* path = new QHBoxLayout;
    path->addWidget(new QLabel(QStringLiteral("경로명"), group));
    path->addWidget(xEditPath, 1);
    path->addWidget(ButtonChoose);
    g->addSpacing(6);
    g->addLayout(path);

    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("작업취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addLayout(buttons);
    // The width is at least 560 and the height is what the layout asks for: a hint of 480 x 300
    // becomes 560 x 300. LabelData is still empty here, so a long data folder name does not widen
    // the window later.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

    onClick(ButtonChoose, [this] { ChooseFolder(); });
    onClick(ButtonOK, [this] { SaveClick(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

TFormZNDocPath::~TFormZNDocPath() = default;

void TFormZNDocPath::FormShow() {
    // Read at each showing, so a path typed and then cancelled does not come back.
    const QString data = xServerName();
    LabelData->setText(QStringLiteral("→ ") + data);
    xEditPath->SetText(qb::company::DocumentPathSetting(data));
    xEditPath->setFocus();
}

void TFormZNDocPath::ChooseFolder() {
    const QString picked =
        xOpenFileDialog(this, qb::paths::native(xTrim(xEditPath->Text())), QString(), QStringLiteral("모든파일|*.*"));
    // An empty answer means no file was picked; the typed path stays.
    if (picked.isEmpty()) return;
    // Only the folder of the picked file counts: "D:/DOC/a.txt" puts "D:\DOC" in the box on
    // Windows.
    xEditPath->SetText(QDir::toNativeSeparators(QFileInfo(picked).absolutePath()));
}

void TFormZNDocPath::SaveClick() {
    // The throw skips done(), so a failed write does not close the window as if it had been saved.
    if (!qb::company::SetDocumentPath(xTrim(xEditPath->Text())))
        throw qb::Error(QStringLiteral("설정을 저장할 수 없습니다: ") + qb::company::DocumentIniFile());
    done(ResultOK);
}
