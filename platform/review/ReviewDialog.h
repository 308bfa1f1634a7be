#pragma once
// The desktop's stand-in for the store's review screen: a panel of the scene that a
// launched review flow opens. Its buttons bind submit (the flow succeeds) and dismiss
// (it fails); the answer reaches the game in the next frame. Leaving the scene with
// the panel open counts as dismissing it.
#include "core/Handle.h"
#include "core/Reflect.h"
#include "review/ReviewManager.h"

namespace sl {

class ReviewDialog : public Component {
    SL_COMPONENT(ReviewDialog)
public:
    void open(ReviewManager::Callback onFailure, ReviewManager::Callback onSuccess);
    void submit();
    void dismiss();
    bool isOpen() const { return open_; }

    void onDisable() override;

private:
    void close(bool succeeded);

    Handle<GameObject> panel_;
    bool open_ = false;
    ReviewManager::Callback onFailure_;
    ReviewManager::Callback onSuccess_;
};

}  // namespace sl
