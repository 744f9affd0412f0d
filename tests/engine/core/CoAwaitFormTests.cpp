// g++ 12 destroys the captures of a lambda written inside a co_await expression twice (a
// double free as soon as a capture owns anything). This scan keeps the form out of the code:
// every lambda a routine waits on is made in a statement of its own, or one of the lambda-free
// waits is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text with comments and string and character literals blanked out (newlines kept).
std::string CodeOnly(std::string_view text) {
    // Works on a copy of the same length, so a position or line number found in the result also
    // holds for the source.
    std::string out(text);
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case Code:
                // The comma puts both actions under one condition. Only the first character is
                // blanked here; the second is handled on the next round in the new state. A quote
                // right after a hex digit is taken as a digit separator, as in 1'000, and opens no
                // literal.
                if (c == '/' && next == '/') state = Line, out[i] = ' ';
                else if (c == '/' && next == '*') state = Block, out[i] = ' ';
                else if (c == '"') state = Str;
                else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1])))) state = Chr;
                break;
            case Line:
                if (c == '\n') state = Code;
                else out[i] = ' ';
                break;
            case Block:
                if (c == '*' && next == '/') {
                    // Both characters of the closing pair are used up at once, so the slash is not
                    // read again as the start of another comment.
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            // Both kinds of literal share this branch and differ only in the quote that ends them.
            // The quotes themselves stay in the result; what lies between them is blanked.
            case Str:
            case Chr:
                // An escape covers two characters, so \" does not end a string. A newline after a
                // backslash is kept, or later line numbers would shift.
                if (c == '\\' && next != '\0') {
                    out[i] = ' ';
                    if (out[i + 1] != '\n') out[i + 1] = ' ';
                    ++i;
                } else if ((state == Str && c == '"') || (state == Chr && c == '\'')) {
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

// The cast is needed because isalnum is undefined for negative values, which a plain char may
// hold.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the expression that follows a co_await (up to its statement's end) holds a lambda.
bool HasLambda(std::string_view expr) {
    // Looks at each opening bracket, rules out subscripts by what stands before it, then asks
    // whether the text after the matching bracket can continue a lambda.
    for (std::size_t i = 0; i < expr.size(); ++i) {
        if (expr[i] != '[') continue;
        // What stands before the bracket: a lambda follows an operator, an opening bracket,
        // a comma or the start; a subscript follows a name or a closing bracket.
        std::size_t p = i;
        while (p > 0 && std::isspace(static_cast<unsigned char>(expr[p - 1]))) --p;
        // In grid[1][2] the first bracket follows a name and the second follows a closing bracket,
        // so both are passed over.
        if (p > 0 && (IsWordChar(expr[p - 1]) || expr[p - 1] == ')' || expr[p - 1] == ']')) continue;
        // Counts nesting so that a capture list such as [x = a[0]] ends at its outer bracket and
        // not at the one after 0.
        int depth = 0;
        std::size_t j = i;
        for (; j < expr.size(); ++j) {
            if (expr[j] == '[') ++depth;
            else if (expr[j] == ']' && --depth == 0) break;
        }
        // The bracket never closes within the expression, so there is no complete capture list to
        // judge.
        if (j >= expr.size()) return false;
        std::size_t k = j + 1;
        while (k < expr.size() && std::isspace(static_cast<unsigned char>(expr[k]))) ++k;
        // After the captures a lambda goes on with parameters, a body, template parameters,
        // mutable or a return type. Anything else, as in an array index, is not counted, and the
        // search moves to the next bracket.
        if (k < expr.size() && (expr[k] == '(' || expr[k] == '{' || expr.substr(k).starts_with("mutable") ||
                                expr.substr(k).starts_with("->") || expr[k] == '<'))
            return true;
    }
    return false;
}

// Line numbers (from 1) of co_await expressions that hold a lambda.
std::vector<int> LambdasInsideCoAwait(std::string_view source) {
    const std::string code = CodeOnly(source);
    std::vector<int> lines;
    constexpr std::string_view KEY = "co_await";
    // The search resumes right behind the keyword and not behind the statement, so a co_await
    // nested in another one's expression is examined on its own too.
    for (std::size_t at = code.find(KEY); at != std::string::npos; at = code.find(KEY, at + KEY.size())) {
        // Both sides must be free of word characters, which keeps my_co_await out.
        bool wordStart = at == 0 || !IsWordChar(code[at - 1]);
        bool wordEnd = at + KEY.size() >= code.size() || !IsWordChar(code[at + KEY.size()]);
        if (!wordStart || !wordEnd) continue;
        // The first semicolon may lie inside the lambda's body, as in "{ return done; }". That is
        // enough, because the captures and the opening brace come before it. Without a semicolon
        // the rest of the text is taken.
        std::size_t end = code.find(';', at);
        std::string_view expr = std::string_view(code).substr(at + KEY.size(), end == std::string::npos ? end : end - at - KEY.size());
        // Counts the newlines before the keyword, so the line reported is that of co_await even
        // when the lambda starts further down: the second case below gives 2, not 3.
        if (HasLambda(expr)) lines.push_back(1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n')));
    }
    return lines;
}

TEST(CoAwaitForm, TheScanTellsTheUnsafeFormFromTheSafeOnes) {
    struct Case {
        const char* name;
        const char* source;
        // Expected line numbers; an empty list means the text must not be reported.
        std::vector<int> flagged;
    };
    const Case cases[] = {
        {"lambda inside Until", "co_await Until([&] { return done; });", {1}},
        {"capturing lambda over lines", "x();\n co_await Until(\n   [request] { return request->answered; });", {2}},
        {"lambda with mutable", "co_await Run([n]() mutable { return ++n; });", {1}},
        {"lambda with trailing return", "co_await Run([]() -> Task<int> { co_return 1; }());", {1}},
        {"immediately called coroutine lambda", "int v = co_await [a]() -> Task<int> { co_return a; }();", {1}},
        {"second argument", "co_await Either(task, [=] { return true; });", {1}},
        {"named awaiter first", "auto ready = Until([&] { return done; });\nco_await ready;", {}},
        {"lambda-free waits", "co_await UntilTrue(done); co_await Until(this, &Host::Ready);", {}},
        {"subscripts", "co_await tasks[i]; co_await table[key](3); co_await grid[1][2];", {}},
        {"in a comment", "// co_await Until([&] { return done; });\nco_await NextFrame();", {}},
        {"in a block comment", "/* co_await Until([&] { x(); }); */ co_await NextFrame();", {}},
        {"in a text", "Log(\"co_await Until([&] { return x; });\"); co_await NextFrame();", {}},
        {"name that only contains the word", "my_co_await([&] { return 1; });", {}},
        {"lambda after the statement", "co_await NextFrame(); Call([&] { x(); });", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LambdasInsideCoAwait(c.source), c.flagged) << c.name;
}

// Applies the scan to the source tree on disk, so the tree has to be present where the test runs.
// Hits are gathered as "path:line" and reported together instead of stopping at the first.
TEST(CoAwaitForm, NoSourceWritesALambdaInsideCoAwait) {
    const fs::path root = ORVALIS_SOURCE_DIR;
    int files = 0;
    std::vector<std::string> found;
    for (const char* folder : {"engine", "framework", "data", "shell", "modules", "account", "userdata", "devtools",
                               "app", "tests", "bench", "fuzz"}) {
        // The directory iterator throws on a path that does not exist, so absent folders are
        // passed over.
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
            if (entry.path().filename() == "CoAwaitFormTests.cpp") continue;  // its cases are texts anyway
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            ++files;
            for (int line : LambdasInsideCoAwait(text.str()))
                found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(line));
        }
    }
    // With a wrong root every folder would be skipped and the list of hits would be empty. The
    // count turns that into a failure instead of a pass that read nothing.
    EXPECT_GT(files, 100) << "the scan found the source tree";
    EXPECT_TRUE(found.empty()) << "make the awaitable in a statement of its own first (g++ 12 destroys a "
                                  "lambda inside co_await twice): "
                               << ::testing::PrintToString(found);
}

}  // namespace
