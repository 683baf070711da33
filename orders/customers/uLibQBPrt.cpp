/*
 * Each procedure here opens a window, waits for it to close, and turns the choice made there into
 * the caller's result structure or a printed list. A window closed without a choice ends the
 * procedure early.
 */
#include "orders/customers/uLibQBPrt.h"

#include "orders/desk/TFormQBGoodMenu.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/customers/TFormQBPrtRSet.h"
#include "orders/customers/TQBPrtR0.h"

#include "core/module/xModule.h"

#include <QApplication>

bool PickGuestRecord(const TPickGuestContext&, TPickGuestResult& out) {
    TFormQBGuestSeek seek(QApplication::activeWindow());
    seek.AllowNew = false;
    seek.exec();
    if (seek.Action() != QLatin1String("FND")) {
        out.RecNo = 0;
        return false;
    }
    out.RecNo = int(seek.RecNo());
    out.GuestNo = seek.GuestNo();
    out.Name = seek.GuestName();
    out.Name2.clear();
    out.Phone = seek.Phone();
    out.Spare1.clear();
    out.Mobile = seek.Mobile1();
    out.PostCode = seek.PostCode();
    out.Addr1 = seek.Address();
    out.Addr2 = seek.AddressDetail();
    // A find that yields record number 0 still answers false, although the texts are filled by
    // then.
    return out.RecNo != 0;
}

bool PickGoodItem(const QString&, TPickGoodResult& out) {
    TFormQBGoodMenu menu;
    if (menu.exec() != QDialog::Accepted) return false;
    out.Name = xTrim(menu.GoodName);
    out.Standard.clear();
    out.UnitPrice = double(menu.GoodPrice);
    out.Qty = 1;
    // Equal to the unit price only because the quantity is 1; the two must change together.
    out.Amount = out.UnitPrice;
    return true;
}

void PrintGuestList(const QString& SettingsKey, const QString& Title, const QString& Subtitle,
                    qb::kit::TxCursor& Table, bool FromStart, bool RangeFree) {
    TFormQBPrtRSet set(QApplication::activeWindow());
    set.SettingsKey = SettingsKey;
    set.DefaultTitle = Title;
    if (set.exec() != TFormQBPrtRSet::ResultOK) return;
    QString title = set.TitleSwitch == QLatin1String("Y") ? set.Title : Title;
    // With "A" and Subtitle "B" the title becomes "A B"; with the range left out it is "A" and a
    // trailing blank.
    title += set.NoScopeSwitch == QLatin1String("Y") ? QStringLiteral(" ") : QStringLiteral(" ") + Subtitle;
    TQBPrtR0 list(Table);
    // Run takes this as both template and job name, so an id without a template prints nothing.
    list.LayoutId = set.LayoutId;
    list.NoLine = set.NoLineSwitch == QLatin1String("Y");
    list.RangeFree = RangeFree;
    list.FromStart = FromStart;
    list.Run(title);
}
