#pragma once

// The query values of one request, read strictly: a value that is missing, given twice where one is expected,
// malformed or out of range is a refusal, which the server turns into its error reply. Texts must be UTF-8 without
// control characters.
#include <cstddef>
#include <string>
#include <vector>

namespace httplib
{
struct Request;
}

// A request the rules refuse, or whose arguments are wrong; `code` becomes the reply's result code.
struct Refusal
{
    int code;
    std::string text;
};

class Arguments final
{
public:
    explicit Arguments(const httplib::Request& request) : m_Request(request) {}

    int Integer(const char* name, int low, int high) const;
    std::vector<int> Integers(const char* name, int low, int high) const;
    bool Has(const char* name) const;
    std::string Text(const char* name, std::size_t maxBytes) const;
    // The one value of `name` as it was sent, for a caller that checks it by rules of its own.
    std::string Single(const char* name) const;
    // The address of the client that sent the request.
    const std::string& Client() const;

private:
    const httplib::Request& m_Request;
};
