/*
 * Lets the user pick a customer or an item in a modal window and copies the choice into the
 * caller's result.
 */
#include "orders/uLibQBPrt.h"

#include "orders/TFormQBGoodMenu.h"
#include "orders/TFormQBGuestSeek.h"

#include "core/xModule.h"

#include <QApplication>

bool PickGuestRecord(const TPickGuestContext&, TPickGuestResult& out) {
    TFormQBGuestSeek seek(QApplication::activeWindow());
    seek.AllowNew = false;
    seek.exec();
    // Any other way of closing the window counts as no pick.
    if (seek.Action() != QLatin1String("FND")) {
        out.RecNo = 0;
        return false;
    }
    out.RecNo = int(seek.RecNo());
    out.GuestNo = seek.GuestNo();
    out.Name = seek.GuestName();
    // Fields the window has no value for are cleared, so nothing from an earlier pick remains.
    out.Name2.clear();
    out.Phone = seek.Phone();
    out.Spare1.clear();
    out.Mobile = seek.Mobile1();
    out.PostCode = seek.PostCode();
    out.Addr1 = seek.Address();
    out.Addr2 = seek.AddressDetail();
    return out.RecNo != 0;
}

bool PickGoodItem(const QString&, TPickGoodResult& out) {
    TFormQBGoodMenu menu;
    // Cancelling leaves the caller's result untouched.
    if (menu.exec() != QDialog::Accepted) return false;
    out.Name = xTrim(menu.GoodName);
    out.Standard.clear();
    out.UnitPrice = double(menu.GoodPrice);
    // With a quantity of 1 the amount equals the unit price.
    out.Qty = 1;
    out.Amount = out.UnitPrice;
    return true;
}
