#pragma once
// The tax-invoice register as the operator uses it, over the fixture's
// tables and the fake e-tax service: the window shown, keys pressed in its
// grid, the current document chosen as a click on its row chooses it.
#include "../etax_support.h"
#include "../window_support.h"

#include "billing/taxdocs/TFormZNTaxMain.h"
#include "core/kit/TxGrid.h"

struct TaxRegisterFixture : EtaxFixture {
    std::unique_ptr<TFormZNTaxMain> reg;

    ~TaxRegisterFixture() {
        if (reg) reg->hide();
    }

    TFormZNTaxMain& show() {
        if (!reg) reg = std::make_unique<TFormZNTaxMain>();
        reg->show();
        activate(reg.get());
        reg->DBGrid1->setFocus();
        return *reg;
    }
    // The register's data set on that document, its order kept.
    void at(const QString& number) {
        DataSet& t = reg->Table();
        const int order = t.order();
        t.setOrderTag("ZNTAX01");
        ASSERT_TRUE(t.seek(qb::billing::TaxNumberKey(number))) << qPrintable(number);
        ASSERT_EQ(t.fieldTrim("ZNTAX01"), number);
        t.setOrder(order);
        reg->ShowCurrent();
    }
    QString current() { return reg->Table().eof() ? QString() : reg->Table().fieldTrim("ZNTAX01"); }
    // A key pressed in the register's grid.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        activate(reg.get());
        reg->DBGrid1->setFocus();
        QTest::keyClick(reg->DBGrid1, Qt::Key(k), mods);
    }
    // Marks those documents with Space.
    void mark(const QStringList& numbers) {
        for (const QString& n : numbers) {
            at(n);
            key(Qt::Key_Space);
        }
    }
};
