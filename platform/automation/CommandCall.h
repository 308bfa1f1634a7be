#pragma once
// What a command handler gets: the engine, the reference resolver and the words
// after the command's name (after `get position` for a get sub-command).
#include <cstddef>
#include <vector>

#include "automation/ReferenceResolver.h"
#include "automation/Token.h"

namespace sl {

class Engine;

class CommandCall {
public:
    CommandCall(Engine& engine, const ReferenceResolver& references, std::vector<Token> args)
        : engine_(engine), references_(references), args_(std::move(args)) {}

    Engine& engine() const { return engine_; }
    const ReferenceResolver& references() const { return references_; }
    std::size_t size() const { return args_.size(); }
    // The registry has checked the count against the command's arity.
    const Token& arg(std::size_t i) const { return args_.at(i); }

private:
    Engine& engine_;
    const ReferenceResolver& references_;
    std::vector<Token> args_;
};

}  // namespace sl
