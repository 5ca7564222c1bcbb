/*
 * Implements the Responder's first-answer-wins rule: answer swaps the delivery function out under
 * a lock, and the shared state's destructor answers with an error if nothing took it.
 */
#include "plugin.hpp"

#include <mutex>

namespace zelm {

Error invalid_args(const Invocation& call, std::string_view detail) {
    return Error("invalid args for command " + call.command + ": " + std::string(detail));
}

struct Responder::State {
    std::mutex mutex;
    Deliver deliver;  // emptied by the first answer

    ~State() {
        if (deliver) deliver(Error("command ended without an answer"));
    }
};

Responder::Responder(Deliver deliver) : state_(std::make_shared<State>()) { state_->deliver = std::move(deliver); }

void Responder::answer(Result<Json> result) const {
    Deliver deliver;
    {
        std::lock_guard lock(state_->mutex);
        deliver.swap(state_->deliver);
    }
    // Called outside the lock, so a delivery that calls answer again does not block and finds
    // nothing left to deliver.
    if (deliver) deliver(std::move(result));
}

void Responder::resolve(Json value) const { answer(std::move(value)); }
void Responder::reject(std::string message) const { answer(Error(std::move(message))); }

}  // namespace zelm
