/*
 * Holds the two callbacks of a launched review flow while its panel is up. Every way out goes
 * through close(), which queues one callback with ReviewManager.
 */
#include "review/ReviewDialog.h"

#include "core/ClassBuilder.h"
#include "core/DebugLog.h"

namespace sl {

SL_REGISTER_COMPONENT(ReviewDialog)

void ReviewDialog::reflect(ClassBuilder<ReviewDialog>& c) {
    c.field("panel", &ReviewDialog::panel_)
        .state("isOpen", &ReviewDialog::open_)
        .op("submit", &ReviewDialog::submit)
        .op("dismiss", &ReviewDialog::dismiss);
}

void ReviewDialog::open(ReviewManager::Callback onFailure, ReviewManager::Callback onSuccess) {
    // A second launch while one is up: the first one is dismissed.
    if (open_) close(false);
    onFailure_ = std::move(onFailure);
    onSuccess_ = std::move(onSuccess);
    open_ = true;
    // Without a panel the flow still counts as open, so submit, dismiss or disabling can still
    // answer it.
    if (panel_)
        panel_->setActive(true);
    else
        DebugLog::warning("review dialog: no panel to show");
}

void ReviewDialog::submit() {
    if (open_) close(true);
}

void ReviewDialog::dismiss() {
    if (open_) close(false);
}

void ReviewDialog::onDisable() {
    if (open_) close(false);
}

void ReviewDialog::close(bool succeeded) {
    // Cleared first: should hiding the panel disable this component as well, onDisable() finds
    // nothing open and the flow is not answered twice.
    open_ = false;
    if (panel_ && panel_->activeSelf()) panel_->setActive(false);
    ReviewManager::instance().deliverLater(succeeded ? std::move(onSuccess_) : std::move(onFailure_));
    onFailure_ = nullptr;
    onSuccess_ = nullptr;
}

}  // namespace sl
