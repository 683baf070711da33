/*
 * Connects the caller engine with the windows around it. The pop-up and the confirmation are
 * looked up once in the window registry and handed to the engine as its views, while the history,
 * call volume and bulk delete become hooks that find or build their window when they are called.
 */
#include "callerid/windows/CallerWindows.h"

#include "callerid/windows/CallerWorkWindows.h"
#include "callerid/windows/TFormZNCallerAll.h"
#include "callerid/windows/TFormZNCallerBig.h"
#include "callerid/engine/TFormZNCallerMain.h"
#include "callerid/windows/TFormZNCallerSum.h"
#include "callerid/windows/TFormZNCallerYN.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xDialogOwner.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace qb::callerid {

void BindCallerWindows(TFormZNCallerMain& engine, const QStringList& startWindows) {
    SetStartWindowNames(startWindows);
    kit::WindowRegistry& registry = kit::WindowRegistry::instance();
    // The callbacks keep a copy of this pointer, so the engine must outlive the pop-up that holds
    // one of them.
    TFormZNCallerMain* main = &engine;
    if (auto* big = registry.find<TFormZNCallerBig>(QStringLiteral("FormZNCallerBig"))) {
        engine.BigView = big;
        // A memo saved in the pop-up shows on the engine's memo page unless that is being edited.
        big->OnMemoSaved = [main](const QString& text) {
            // An enabled save button is taken as the sign of an edit in progress, which must not
            // be overwritten.
            if (!main->ButtonMemoSave->isEnabled()) main->MemoPage->setPlainText(text);
        };
    }
    if (auto* yn = registry.find<TFormZNCallerYN>(QStringLiteral("FormZNCallerYN"))) {
        engine.AutoCloseView = yn;
        // The question stands in front of the pop-up it comes with.
        if (QWidget* big = registry.find(QStringLiteral("FormZNCallerBig"))) kit::setDialogOwner(yn, big);
    }
    engine.Services.History = [main] {
        QPointer<TFormZNCallerAll> all = kit::WindowRegistry::instance().find<TFormZNCallerAll>(
            QStringLiteral("FormZNCallerAll"));
        // Stays empty when the registered browser is used; otherwise it owns the one made here and
        // deletes it after exec returns.
        std::unique_ptr<TFormZNCallerAll> own;
        if (!all) {
            own = std::make_unique<TFormZNCallerAll>(main);
            all = own.get();
        }
        // Set at each opening, so that a browser kept for the whole run works with the engine's
        // present settings and handlers.
        all->LookupFlag = main->Settings.ADDNO;
        all->OnOpenRecord = main->OnOpenRecord;
        all->OnLookup = main->OnLookup;
        all->exec();
    };
    engine.Services.CallVolume = [main] {
        TFormZNCallerSum sum(main);
        sum.exec();
    };
    engine.Services.BulkDelete = [main] {
        TFormZNCallerComp comp(main);
        // "T" limits the dialog to the recent table; the history browser passes "A" for both.
        comp.TableKind = QStringLiteral("T");
        comp.exec();
    };
    engine.UpdateCommands();
}

} // namespace qb::callerid
