#pragma once

class ItemID;

// Opens the upgrade panel for a station through whatever the UI manager offers: a UI manager
// without the panel leaves the call out, so stations and signs work before the panel exists.
class UpgradePanelCall {
public:
    template <class UI>
    static void Open(UI* ui, ItemID* item) {
        if constexpr (requires { ui->ShowUpgradePanel(true, item); }) {
            if (ui) ui->ShowUpgradePanel(true, item);
        } else {
            (void)ui;
            (void)item;
        }
    }
    // True when the UI manager has the panel.
    template <class UI>
    static constexpr bool Available() {
        return requires(UI * ui, ItemID * item) {
            ui->ShowUpgradePanel(true, item);
        };
    }
};
