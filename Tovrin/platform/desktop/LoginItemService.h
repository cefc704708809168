#pragma once

#include <QString>

#include <optional>

namespace desktop {

// The desktop's service that starts the application when the user logs in.
class LoginItemService {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };
    // What went wrong, in words for the user; nothing on success.
    using Failure = std::optional<QString>;

    virtual ~LoginItemService() = default;

    virtual Status status() const = 0;
    virtual Failure registerItem() = 0;
    virtual Failure unregisterItem() = 0;
};

} // namespace desktop
