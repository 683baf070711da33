#pragma once
// The company register on a complete data folder: five companies with their
// classes, flags and keys, the text, mail and label windows replaced by
// recorders of what the group actions hand them.
#include "orders/guest_support.h"

#include "company/register/TFormCorpRep.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/requests/xDMLabels.h"
#include "core/requests/xMailSend.h"
#include "core/requests/xSMSRequest.h"

#include <QLabel>

#include <memory>

namespace corp_register {

inline QString corpNo(int n) {
    return xPadLeft(QString::number(n), 10);
}

// What a group action handed over, with the companies the register's table
// let through at that moment (their numbers, trimmed).
struct CorpHanded {
    QString what;
    QStringList rows;
    QString fields;
};

inline QStringList corpVisible(qb::kit::TxCursor& t) {
    QStringList out;
    const qint64 rec = t.eof() ? 0 : t.recNo();
    for (t.goTop(); !t.eof(); t.skip(1))
        out << xTrim(t.field("ZNM05"));
    if (rec > 0) t.go(rec);
    return out;
}

struct CorpSmsRecorder : TSmsDispatcher {
    QList<CorpHanded>* log;
    explicit CorpSmsRecorder(QList<CorpHanded>* l) : log(l) {}
    bool Ready() const override { return true; }
    void Send(TxSMS& r) override {
        *log << CorpHanded{"sms " + r.Mode, corpVisible(*r.Table),
                           QStringList({r.KeyField, r.SmsFlagField, r.Name, r.Mobile, r.Mobile2Field, r.Message})
                               .join(',')};
    }
    void Show() override { *log << CorpHanded{"sms show", {}, {}}; }
};

struct CorpRegister : GuestFixture {
    std::unique_ptr<TFormCorpRep> reg;
    QList<CorpHanded> handed;
    TMailRunner oldMail;
    TDMLabelRunner oldLabels;

    // Companies 1 to 5: classes A, A, B, A, B; direct mail 1, 0, 2, 3, 9; company 4 takes no texts.
    CorpRegister() {
        struct C {
            int n;
            const char* name;
            const char* group;
            const char* dm;
        };
        for (const C& c : {C{1, "가나상사", "A", "1"}, C{2, "다라물산", "A", "0"}, C{3, "마바상사", "B", "2"},
                           C{4, "사아전자", "A", "3"}, C{5, "자차식품", "B", "9"}})
            addCorp(c.n, {{"ZNM01", c.name},
                          {"ZNM04", c.group},
                          {"ZNM07", QString("2026.0%1.01").arg(c.n)},
                          {"ZNC08", QString("대표%1").arg(c.n)},
                          {"ZNC18", QString("담당%1").arg(c.n)},
                          {"ZNM13", QString("010-1234-000%1").arg(c.n)},
                          {"ZNM27", QString("02  -555-000%1").arg(c.n)},
                          {"ZNM18", QString("c%1@example.com").arg(c.n)},
                          {"ZNM39", c.dm},
                          {"ZNM49", c.n == 4 ? "0" : "1"}});
        setSmsDispatcher(std::make_unique<CorpSmsRecorder>(&handed));
        oldMail = setMailRunner([this](const TMailRequest& r) {
            handed << CorpHanded{"mail " + r.MailMode, corpVisible(*r.MailTable), r.MailName + "," + r.MailAddr};
            return true;
        });
        oldLabels = setDMLabelRunner([this](const TDMLabelRequest& r) {
            handed << CorpHanded{"labels", corpVisible(*r.SourceTable),
                                 r.SourceFilter + "," + r.fieldNames().join(',')};
        });
    }
    ~CorpRegister() {
        reg.reset();
        setSmsDispatcher(nullptr);
        setMailRunner(oldMail);
        setDMLabelRunner(oldLabels);
    }
    void addCorp(int n, const Fields& more) { add(OpenZNC, Fields{{"ZNM05", corpNo(n)}} + more); }
    void open() {
        if (!reg) reg = std::make_unique<TFormCorpRep>();
        reg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(reg.get()));
        activate(reg.get());
        reg->DBGrid1->setFocus();
    }
    qb::kit::TxCursor& table() { return *reg->table(); }
    QString counter() const { return reg->LabelCount->text(); }
    QString current() { return xTrim(table().field("ZNM05")); }
    void go(int n) {
        for (table().goTop(); !table().eof(); table().skip(1))
            if (current() == QString::number(n)) break;
        reg->ShowCurrent();
    }
    // A column of the grid, row by row (display texts, trimmed).
    QStringList column(int c) {
        QStringList out;
        auto* m = reg->DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << xTrim(m->data(m->index(r, c), Qt::DisplayRole).toString());
        return out;
    }
    // The companies holding the register's mark, by number.
    QStringList marked() {
        return rows(OpenZNC, {"ZNM05"}, "ZNM99 = \"" + reg->Mark() + "\"").replaceInStrings(" ", "");
    }
    void space() { pressKey(reg.get(), Qt::Key_Space); }
    static QString selectedText(int all, int n) {
        return QString("전체 %1개중에\r\r%2개의 자료가 선택되었습니다.\r").arg(all).arg(n);
    }
};

} // namespace corp_register
