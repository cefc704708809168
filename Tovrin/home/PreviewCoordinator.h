#pragma once

#include <utility>

// What a preview view presented last, kept for the view's lifetime: the
// replay counter it applied (-1 until the first update, so the first update
// always applies) and one further value of the preview's own kind (the
// animation shown, a loop flag, a camera angle ...).
template <typename Value> struct PreviewCoordinator {
    int replay = -1;
    Value value{};
};

// A coordinator that has applied nothing yet, holding `value`.
template <typename Value> PreviewCoordinator<Value> makePreviewCoordinator(Value value = Value{}) {
    return PreviewCoordinator<Value>{-1, std::move(value)};
}
