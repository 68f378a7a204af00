// Credits and spends of coins, hints and the star gauge, each in one batch of the store.
#include "storage/wallet.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/world.h"
#include "storage/user_storage.h"

namespace {

struct WalletSlot {
    std::function<void(const Wallet::Change&)> listener;
};

WalletSlot& Slot() { return engine::World::Current().Slot<WalletSlot>(); }

void Store(Wallet::Kind kind, int value) {
    switch (kind) {
        case Wallet::Kind::coin: return UserStorage::Coin(value);
        case Wallet::Kind::hint: return UserStorage::Hint(value);
        case Wallet::Kind::starGauge: return UserStorage::StarForReward(value);
    }
}

void CheckAmount(const char* what, int amount) {
    if (amount < 0)
        throw std::invalid_argument(std::string("Wallet::") + what + ": the amount " + std::to_string(amount) +
                                    " is negative");
}

// The new balance and what goes with it in one batch; the listener hears once it is kept.
bool Write(Wallet::Kind kind, int balance, int amount, Wallet::Reason reason, const std::function<void()>& with) {
    UserStorage::Batch batch;
    Store(kind, balance);
    if (with) with();
    const Wallet::Change change{kind, amount, reason, balance};
    UserStorage::AfterCommit([change] {
        if (const auto& listener = Slot().listener) listener(change);
    });
    return batch.Commit();
}

}  // namespace

int Wallet::Balance(Kind kind) {
    switch (kind) {
        case Kind::coin: return UserStorage::Coin();
        case Kind::hint: return UserStorage::Hint();
        case Kind::starGauge: return UserStorage::StarForReward();
    }
    return 0;
}

bool Wallet::Credit(Kind kind, int amount, Reason reason, const std::function<void()>& with) {
    CheckAmount("Credit", amount);
    const int held = Balance(kind);
    const int balance = amount > std::numeric_limits<int>::max() - held ? std::numeric_limits<int>::max() : held + amount;
    return Write(kind, balance, balance - held, reason, with);
}

bool Wallet::Spend(Kind kind, int amount, Reason reason, const std::function<void()>& with) {
    CheckAmount("Spend", amount);
    const int held = Balance(kind);
    if (amount > held) return false;
    return Write(kind, held - amount, -amount, reason, with);
}

void Wallet::SetListener(std::function<void(const Change&)> listener) { Slot().listener = std::move(listener); }
