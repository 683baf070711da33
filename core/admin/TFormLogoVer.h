#pragma once
// TFormLogoVer (" 제작자정보"): the about box. The opener sets the three texts
// before showing it; the link line opens the maker's web site.

#include "core/kit/TxForm.h"

class QLabel;
class QPushButton;

class TFormLogoVer : public qb::kit::TxForm {
    Q_OBJECT

  public:
    explicit TFormLogoVer(QWidget* parent = nullptr);

    QString DescText; // a one-line description
    QString ProgText; // the program's name
    QString VersText; // the version, shown in red

    QLabel* LabelDesc = nullptr;
    QLabel* LabelProg = nullptr;
    QLabel* LabelVers = nullptr;
    QLabel* LabelLink = nullptr;
    QPushButton* ButtonOK = nullptr; // "    확인 [Esc]", result 1

    // The link's colour: red while the mouse is over it, blue elsewhere.
    bool LinkHot() const { return m_hot; }

  protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void SetHot(bool hot);

    bool m_hot = false;
};
