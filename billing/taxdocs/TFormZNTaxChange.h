#pragma once
// TFormZNTaxChange (" 문서번호정리"): pads every document number shorter than
// the chosen width with leading zeros, so that the numbers sort as numbers
// and the next number is proposed right (10, 500, 9, 2000 at 4 digits: 0010,
// 0500, 0009, 2000). Each renumbered document takes its lines and gets its
// search text rebuilt. A width that cannot number all documents, one above
// 10, and a run in which a new number belongs to another document already
// are refused before anything changes. The walk shows its progress and can
// be stopped; documents after the stop keep their numbers.

#include "core/kit/TxForm.h"

class QComboBox;
class QPushButton;

namespace qb::tables {
class DataSet;
}

class TFormZNTaxChange : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNTaxChange(QWidget* parent = nullptr);

    // The register's data sets.
    qb::tables::DataSet* HeaderTable = nullptr;
    qb::tables::DataSet* LineTable = nullptr;

    // "진행[F12]": checks the width, renumbers, reports; closes once done.
    void Run();

    QComboBox* ComboDigits = nullptr;
    QPushButton* ButtonRun = nullptr;    // "진행[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"
    QPushButton* ButtonHelp = nullptr;   // "도움말[F1]"
};
