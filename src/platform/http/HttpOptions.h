#pragma once

#include <cstddef>

// Limits of one GET. The defaults suit the game's small texts and icons on a phone connection.
struct HttpOptions {
    // Time to establish the connection (name lookup included).
    double connectTimeoutSeconds = 10.0;
    // Time for the whole transfer, connection included; a slow answer fails when it is reached.
    double totalTimeoutSeconds = 30.0;
    // A larger body (after content decoding) fails the request instead of growing without bound.
    std::size_t maxBodyBytes = std::size_t{16} * 1024 * 1024;
    // Redirects followed before the request fails; 0 fails on the first redirect.
    int maxRedirects = 5;
};
