/*
 * Polls the progress store every frame and redraws the notice only when what it last showed is out
 * of date.
 */
#include "StoreNotice.h"

#include "core/ClassBuilder.h"
#include "store/Store.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(StoreNotice)

void StoreNotice::reflect(sl::ClassBuilder<StoreNotice>& c) { c.field("notice", &StoreNotice::notice); }

void StoreNotice::start() { show(); }

void StoreNotice::update() {
    const sl::ProgressStore* store = sl::Store::current();
    // The serial catches a new problem while saving still fails, when `shown` alone would not
    // change and the text would stay old.
    if (store->problemSerial() != shownSerial || store->failingToSave() != shown) show();
}

void StoreNotice::show() {
    const sl::ProgressStore* store = sl::Store::current();
    shownSerial = store->problemSerial();
    shown = store->failingToSave();
    if (!notice) return;
    if (shown) notice->setText(store->problem());
    notice->gameObject()->setActive(shown);
}
