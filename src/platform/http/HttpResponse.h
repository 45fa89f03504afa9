#pragma once

#include <string>

// What one finished GET produced. A plain value.
struct HttpResponse {
    // True only for a completed transfer whose HTTP status is below 400 (any file:// read that worked).
    bool succeeded = false;
    // The HTTP status of the last response after redirects; 0 for file:// and when no answer came.
    long status = 0;
    // The body as received (text for the game's uses). Kept on failures too, for diagnosis; may be
    // partial when the transfer broke off.
    std::string body;
    // Empty on success; otherwise one line saying why ("HTTP 404", "timed out after 30000 ms", ...).
    std::string error;
    // The body passed the request's maxBodyBytes and the transfer was stopped there.
    bool tooLarge = false;
};
