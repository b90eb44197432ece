/*
 * Keeps one random token for the process, which PostOwnMessage puts in wParam and IsOwnMessage
 * compares on arrival. The define must stand before stdlib.h, or rand_s is not declared.
 */
#define _CRT_RAND_S
#include "OwnMessage.h"

#include <bcrypt.h>
#include <stdlib.h>

#include <atomic>

namespace {

std::atomic<WPARAM> g_token{0};

WPARAM NewToken()
{
    WPARAM token = 0;
    // Zero means "not chosen yet" in g_token, so a random zero is drawn again.
    while (token == 0) {
        if (BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<UCHAR*>(&token), sizeof(token),
                                           BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            continue;
        // The runtime's generator draws from the same system source.
        unsigned int high = 0, low = 0;
        rand_s(&high);
        rand_s(&low);
        token = static_cast<WPARAM>(high) << 32 | low;
    }
    return token;
}

} // namespace

WPARAM GetOwnMessageToken()
{
    WPARAM token = g_token.load();
    if (token == 0) {
        WPARAM expected = 0;
        const WPARAM fresh = NewToken();
        // When two threads arrive together, the loser finds the winner's token in expected, so
        // both answer the same one.
        token = g_token.compare_exchange_strong(expected, fresh) ? fresh : expected;
    }
    return token;
}

bool IsOwnMessage(WPARAM wParam)
{
    return wParam != 0 && wParam == GetOwnMessageToken();
}

BOOL PostOwnMessage(HWND window, UINT message, LPARAM lParam)
{
    return PostMessageW(window, message, GetOwnMessageToken(), lParam);
}
