#pragma once

#include "platform/desktop/LoginItemService.h"

#include <QStringList>

// A login-item service that does what the test says: each call succeeds
// (leaving `statusAfter`) or fails with `failure`, and is recorded.
class FakeLoginItems : public desktop::LoginItemService {
public:
    Status current = Status::notRegistered;
    Status statusAfter = Status::enabled;
    Failure failure;
    QStringList calls;

    Status status() const override { return current; }
    Failure registerItem() override { return call(QStringLiteral("register"), statusAfter); }
    Failure unregisterItem() override { return call(QStringLiteral("unregister"), statusAfter); }

private:
    Failure call(const QString& name, Status after) {
        calls << name;
        if (!failure) {
            current = after;
        }
        return failure;
    }
};
