/*
 * Draws a picture from a line of text. splitOperations cuts the recipe at semicolons, parseOp
 * sorts each piece into a name, positional arguments and options, and Painter runs them in order,
 * so later operations paint over earlier ones. Numbers in the arguments are expressions that Expr
 * works out from the stage values and the canvas size. An operation that throws is noted in the
 * error list and the next one still runs. emojiIn reads a recipe the same way to tell which emoji
 * must be loaded before drawing.
 */
#include "Recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

#include "Shapes.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265358979f;

// The game's bright, friendly palette.
const std::map<std::string, const char*>& palette() {
    // Built on first use; C++ guards the initialisation of a local static, so pictures drawn in
    // parallel can share it.
    static const std::map<std::string, const char*> colours = {
        {"skin", "#f9d0ad"},   {"skin2", "#efb48a"},  {"skinline", "#c98a63"}, {"tan", "#d99a6c"},
        {"flesh", "#f27d86"},  {"flesh2", "#d9546a"}, {"inside", "#b83b55"},   {"blood", "#d8213a"},
        {"red", "#ff4f5e"},    {"pink", "#ff9ecd"},   {"rose", "#ffc7dc"},     {"orange", "#ff9f1c"},
        {"yellow", "#ffd23f"}, {"lemon", "#fff3a3"},  {"lime", "#a6e22e"},     {"green", "#35c46a"},
        {"mint", "#8ee6c6"},   {"teal", "#22b8b0"},   {"sky", "#62c6f2"},      {"blue", "#3a86ff"},
        {"navy", "#29407f"},   {"purple", "#8f5cf7"}, {"lilac", "#cdb4ff"},    {"brown", "#9c5f34"},
        {"wood", "#c98d52"},   {"bone", "#fff4d9"},   {"boneline", "#d8bf8f"}, {"white", "#ffffff"},
        {"cloud", "#f3f7fc"},  {"paper", "#fffaf0"},  {"grey", "#b7c1cc"},     {"steel", "#8f9dac"},
        {"metal", "#d5dde6"},  {"dark", "#3b3c50"},   {"black", "#1f2030"},    {"gown", "#8fd6f5"},
        {"sheet", "#dff2fb"},  {"tray", "#e4edf5"},   {"gold", "#ffc43d"},     {"cream", "#fff1c9"},
        {"iodine", "#c9572b"}, {"gel", "#7ee0b0"},    {"cotton", "#fffdf6"},   {"hair", "#6b4226"},
        {"valve", "#f6d365"},  {"dirty", "#8c7a4f"},  {"lung", "#f59ab0"},     {"sick", "#8d6e8e"},
        {"clear", "#00000000"},
    };
    return colours;
}

// The values an expression can name by letter. w and h are the canvas size in pixels; the others
// are copied from the Stage.
struct Vars {
    float i, t, n, k, w, h;
};

// ---- expressions ----

class Expr {
public:
    // Both arguments are held by reference and must outlive the object.
    Expr(const std::string& s, const Vars& v) : s_(s), v_(v) {}
    float parse() {
        const float r = sum();
        skip();
        // Anything left over is an error: "2 3" stops after the 2 and reports the 3.
        if (p_ != s_.size()) fail("unexpected '" + s_.substr(p_) + "'");
        return r;
    }

private:
    [[noreturn]] void fail(const std::string& why) { throw std::runtime_error("in \"" + s_ + "\": " + why); }
    void skip() {
        while (p_ < s_.size() && s_[p_] == ' ') ++p_;
    }
    bool eat(char c) {
        skip();
        if (p_ < s_.size() && s_[p_] == c) return ++p_, true;
        return false;
    }
    // Each level calls the next tighter one: sum, product, unary, atom. So 2+3*4 is 14, and the
    // loops make equal operators group from the left.
    float sum() {
        float v = product();
        for (;;) {
            if (eat('+')) v += product();
            else if (eat('-')) v -= product();
            else return v;
        }
    }
    float product() {
        float v = unary();
        for (;;) {
            if (eat('*')) v *= unary();
            else if (eat('/')) {
                const float d = unary();
                // Division by zero gives 0, not infinity, so i/n with n at 0 still yields a usable
                // number.
                v = d == 0 ? 0 : v / d;
            } else return v;
        }
    }
    float unary() {
        // Recursion lets signs stack (--2 is 2) and binds them tighter than * and /.
        if (eat('-')) return -unary();
        if (eat('+')) return unary();
        return atom();
    }
    float atom() {
        skip();
        if (eat('(')) {
            const float v = sum();
            if (!eat(')')) fail("missing ')'");
            return v;
        }
        if (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.')) {
            const char* start = s_.c_str() + p_;
            char* end = nullptr;
            // strtof decides where the number ends, exponent included, and p_ moves on by just
            // that much.
            const float v = std::strtof(start, &end);
            p_ += static_cast<std::size_t>(end - start);
            return v;
        }
        std::string id;
        while (p_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) id += s_[p_++];
        // Also reached at the end of the text, as in "1+" or an empty argument.
        if (id.empty()) fail("a number is missing");
        if (eat('(')) {
            // At least one argument is parsed, so "sin()" fails for want of a number.
            std::vector<float> args{sum()};
            while (eat(',')) args.push_back(sum());
            if (!eat(')')) fail("missing ')'");
            // Runs before args is indexed; the comma operator in the lines below guarantees that
            // order.
            auto need = [&](std::size_t n) {
                if (args.size() != n) fail(id + " takes " + std::to_string(n) + " arguments");
            };
            // Angles are in degrees: sin(30) is 0.5.
            if (id == "sin") return need(1), std::sin(args[0] * kPi / 180);
            if (id == "cos") return need(1), std::cos(args[0] * kPi / 180);
            if (id == "abs") return need(1), std::fabs(args[0]);
            if (id == "sqrt") return need(1), std::sqrt(std::max(0.0f, args[0]));
            if (id == "min") return need(2), std::min(args[0], args[1]);
            if (id == "max") return need(2), std::max(args[0], args[1]);
            if (id == "pow") return need(2), std::pow(args[0], args[1]);
            // The third argument is not clamped: lerp(2,6,0.5) is 4 and lerp(2,6,2) is 10.
            if (id == "lerp") return need(3), args[0] + (args[1] - args[0]) * args[2];
            // The threshold comes first: step(0.5,t) turns to 1 when t reaches 0.5.
            if (id == "step") return need(2), args[1] >= args[0] ? 1.0f : 0.0f;
            fail("no function " + id);
        }
        if (id == "i") return v_.i;
        if (id == "t") return v_.t;
        if (id == "n") return v_.n;
        if (id == "k") return v_.k;
        if (id == "w") return v_.w;
        if (id == "h") return v_.h;
        // The aspect ratio, width over height, for matching a horizontal fraction to a vertical
        // one.
        if (id == "a") return v_.h > 0 ? v_.w / v_.h : 1;
        if (id == "pi") return kPi;
        fail("no variable " + id);
    }
    const std::string& s_;
    const Vars& v_;
    std::size_t p_ = 0;
};

// Splits at commas outside parentheses.
std::vector<std::string> splitTop(const std::string& s, char sep) {
    std::vector<std::string> parts;
    // Depth keeps function arguments together: "max(0.1,t),0.5" splits into "max(0.1,t)" and
    // "0.5". There is one part at least, and a trailing separator adds an empty one.
    int depth = 0;
    std::string cur;
    for (char c : s) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == sep && depth == 0) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// ---- one operation ----

struct Op {
    // Empty when the text was blank; drawRecipe skips such an operation.
    std::string name;
    std::vector<std::string> args;             // positional
    std::map<std::string, std::string> named;  // key=value, and flags with an empty value
};

// Splits at white space outside double quotes, so an expression in a recipe has to be written
// without spaces. The quotes stay in the token: parseOp uses them to tell text from options, and
// Painter::text strips them. An unclosed quote runs to the end.
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < s.size()) {
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        if (p >= s.size()) break;
        std::string tok;
        while (p < s.size() && !std::isspace(static_cast<unsigned char>(s[p]))) {
            if (s[p] == '"') {
                tok += s[p++];
                while (p < s.size() && s[p] != '"') tok += s[p++];
                if (p < s.size()) tok += s[p++];
            } else {
                tok += s[p++];
            }
        }
        out.push_back(tok);
    }
    return out;
}

Op parseOp(const std::string& text) {
    Op op;
    std::vector<std::string> toks = tokens(text);
    if (toks.empty()) return op;
    op.name = toks[0];
    for (std::size_t i = 1; i < toks.size(); ++i) {
        const std::string& t = toks[i];
        const std::size_t eq = t.find('=');
        // Only letters may stand before the '=', so quoted words that contain one stay positional.
        const bool isName = eq != std::string::npos && eq > 0 && t[0] != '"' &&
                            std::all_of(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(eq),
                                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        // A repeated key keeps its last value. The bare words below are the flags; a new flag has
        // to join that list, or it lands in args, where poly and path would read it as a point.
        if (isName) op.named[t.substr(0, eq)] = t.substr(eq + 1);
        else if (t == "smooth" || t == "closed" || t == "shadow" || t == "flip" || t == "flipy" || t == "cut")
            op.named[t] = "";
        else op.args.push_back(t);
    }
    return op;
}

// Runs parsed operations on one canvas. Positions arrive as fractions of the picture and become
// pixels in px; closed shapes then share shape(), and glyphs share drawGlyph(). Canvas and fonts
// are held by reference and must outlive the painter, while the stage values are copied.
class Painter {
public:
    Painter(Canvas& c, const Stage& s, const Fonts& f)
        : c_(c), fonts_(f), v_{static_cast<float>(s.i), s.t, static_cast<float>(s.n), static_cast<float>(s.k),
                               static_cast<float>(c.width()), static_cast<float>(c.height())} {}

    void run(const Op& op) {
        if (op.name == "bg") return bg(op);
        if (op.name == "rect") return rect(op);
        if (op.name == "ellipse") return ellipseOp(op);
        if (op.name == "circle") return circle(op);
        if (op.name == "poly") return poly(op);
        if (op.name == "path") return path(op);
        if (op.name == "emoji") return emoji(op);
        if (op.name == "place") return place(op);
        if (op.name == "text") return text(op);
        if (op.name == "backing") return backing(op);
        throw std::runtime_error("no operation \"" + op.name + "\"");
    }

private:
    float W() const { return v_.w; }
    float H() const { return v_.h; }
    // The shorter side is the unit for radii, line widths and glyph sizes, so these do not stretch
    // with the aspect: on 400 x 200, 0.1 is 20 pixels.
    float side() const { return std::min(v_.w, v_.h); }
    float num(const std::string& s) const { return Expr(s, v_).parse(); }
    Point unitPoint(const std::string& s) const {
        auto parts = splitTop(s, ',');
        if (parts.size() != 2) throw std::runtime_error("\"" + s + "\" is not a point x,y");
        return {num(parts[0]), num(parts[1])};
    }
    // Picture fractions (y up) to pixels (y down).
    Point px(Point u) const { return {u.x * W(), (1 - u.y) * H()}; }
    // On a 200 x 100 canvas "0.25,0.75" becomes (50, 25).
    Point pointArg(const std::string& s) const { return px(unitPoint(s)); }
    // The fallback serves only an absent key; "lw=" with nothing after it throws.
    float optNum(const Op& op, const char* key, float fallback) const {
        auto it = op.named.find(key);
        return it == op.named.end() ? fallback : num(it->second);
    }
    // Presence is what counts, so "smooth=0" also switches it on.
    bool flag(const Op& op, const char* key) const { return op.named.count(key) > 0; }
    const std::string& arg(const Op& op, std::size_t i) const {
        if (i >= op.args.size()) throw std::runtime_error(op.name + " needs more arguments");
        return op.args[i];
    }

    static Rgba hex(const std::string& s) {
        auto nib = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            throw std::runtime_error("\"" + s + "\" is not a colour");
        };
        // The length is checked before any digit is read: #rrggbb, or #rrggbbaa with alpha.
        if (s.size() != 7 && s.size() != 9) throw std::runtime_error("\"" + s + "\" is not a colour");
        auto byte = [&](std::size_t at) { return (nib(s[at]) * 16 + nib(s[at + 1])) / 255.0f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    // Reads name*brightness@alpha, where the name may also be a # colour and both numbers may be
    // expressions.
    Rgba colour(std::string s) const {
        float bright = 1, alpha = 1;
        if (auto at = s.find('@'); at != std::string::npos) alpha = num(s.substr(at + 1)), s.erase(at);
        if (auto star = s.find('*'); star != std::string::npos) bright = num(s.substr(star + 1)), s.erase(star);
        Rgba c;
        if (!s.empty() && s[0] == '#') c = hex(s);
        else if (auto it = palette().find(s); it != palette().end()) c = hex(it->second);
        else throw std::runtime_error("no colour \"" + s + "\"");
        // Above 1 the channel moves towards white, and 2 reaches it: 0.4 at 1.5 becomes 0.4 + 0.6
        // * 0.5 = 0.7. Below 1 it scales towards black. Both branches agree at 1.
        auto lift = [&](float v) { return std::clamp(bright >= 1 ? v + (1 - v) * (bright - 1) : v * bright, 0.0f, 1.0f); };
        return {lift(c.r), lift(c.g), lift(c.b), c.a * alpha};
    }
    static Rgba mix(Rgba a, Rgba b, float t) {
        // Pixels outside the gradient's box take the nearer end colour.
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // A fill over the box it paints (pixels).
    Paint fillPaint(const std::string& spec, float x0, float y0, float x1, float y1) const {
        // A ':' runs from top to bottom, '>' from left to right and '~' outwards from a centre.
        // The separators are tried in that order and the spec is split once, so a gradient has two
        // colours.
        for (char sep : {':', '>', '~'}) {
            const std::size_t at = spec.find(sep);
            if (at == std::string::npos) continue;
            const Rgba a = colour(spec.substr(0, at)), b = colour(spec.substr(at + 1));
            // The paints capture by value because they outlive this call. The floor of 1 avoids
            // dividing by zero for a flat box. With y0 20 and y1 60, a pixel at y 30 is a quarter
            // of the way to b.
            if (sep == ':') return [=](float, float y) { return mix(a, b, (y - y0) / std::max(1.0f, y1 - y0)); };
            if (sep == '>') return [=](float x, float) { return mix(a, b, (x - x0) / std::max(1.0f, x1 - x0)); };
            // The centre sits up and left of the middle, like a highlight. A 100 x 100 box gets
            // centre (38, 35) and radius about 85, so the bottom right corner, about 90 away, is
            // fully b.
            const float cx = x0 + (x1 - x0) * 0.38f, cy = y0 + (y1 - y0) * 0.35f;
            const float r = std::max(1.0f, std::hypot(x1 - x0, y1 - y0) * 0.6f);
            return [=](float x, float y) { return mix(a, b, std::hypot(x - cx, y - cy) / r); };
        }
        const Rgba c = colour(spec);
        return [c](float, float) { return c; };
    }

    static void bounds(const Outline& o, float& x0, float& y0, float& x1, float& y1) {
        // Starts inverted so that the first point sets all four sides; an outline without points
        // leaves it inverted.
        x0 = y0 = 1e30f, x1 = y1 = -1e30f;
        for (const auto& r : o.rings)
            for (const Point& p : r) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }

    // Shifts the mask down and half as far right, blurs it and fills it dark. It paints straight
    // onto the canvas, so callers run it before the shape itself. With a shorter side of 200 the
    // shift is 6 down and 3 right, and the blur radius is 6.
    void dropShadow(const Mask& m, float alpha) {
        Mask shifted{m.width, m.height, std::vector<float>(m.cover.size(), 0.0f)};
        const int dy = std::max(1, static_cast<int>(std::lround(side() * 0.03f)));
        const int dx = dy / 2;
        // Starting at dy and dx keeps the source indices from going negative; coverage pushed past
        // the right or bottom edge is dropped.
        for (int y = dy; y < m.height; ++y)
            for (int x = dx; x < m.width; ++x) shifted.cover[static_cast<std::size_t>(y) * m.width + x] = m.at(x - dx, y - dy);
        const Mask soft = blurred(shifted, std::max(1, dy));
        c_.fillMask(soft, [](float, float) { return Rgba{0.1f, 0.12f, 0.2f, 1}; }, 0.28f * alpha);
    }

    // Fill, then the outline over its edge.
    void shape(const Op& op, const Outline& o, const char* defaultFill = "white") {
        float x0, y0, x1, y1;
        bounds(o, x0, y0, x1, y1);
        const float alpha = optNum(op, "alpha", 1);
        // A cut only removes what is already drawn; fill, line and shadow are ignored.
        if (flag(op, "cut")) {
            c_.erase(c_.coverage(o), alpha);
            return;
        }
        const auto fillIt = op.named.find("fill");
        const std::string fillSpec = fillIt == op.named.end() ? defaultFill : fillIt->second;
        if (flag(op, "shadow")) dropShadow(c_.coverage(o), alpha);
        // "none" leaves out the fill but keeps the shadow and the line.
        if (fillSpec != "none") c_.fill(o, fillPaint(fillSpec, x0, y0, x1, y1), alpha);
        if (auto line = op.named.find("line"); line != op.named.end()) {
            // The width is a fraction of the shorter side but at least one pixel, so lines survive
            // in small pictures.
            const float lw = std::max(1.0f, optNum(op, "lw", 0.025f) * side());
            c_.fill(strokeRings(o, lw), fillPaint(line->second, x0, y0, x1, y1), alpha);
        }
    }

    void bg(const Op& op) {
        Op o = op;
        // The colour may be given without a key, as in "bg sky", and then wins over fill=.
        if (!op.args.empty()) o.named["fill"] = op.args[0];
        shape(o, roundRect(0, 0, W(), H(), 0));
    }
    void rect(const Op& op) {
        const Point a = pointArg(arg(op, 0)), b = pointArg(arg(op, 1));
        shape(op, roundRect(a.x, a.y, b.x, b.y, optNum(op, "r", 0) * side()));
    }
    void ellipseOp(const Op& op) {
        const Point c = pointArg(arg(op, 0));
        // The radii are lengths, so they skip pointArg, whose y flip would turn 0.1 into 0.9 of
        // the height.
        const Point r = unitPoint(arg(op, 1));
        shape(op, ellipse(c.x, c.y, r.x * W(), r.y * H(), optNum(op, "rot", 0)));
    }
    void circle(const Op& op) {
        const Point c = pointArg(arg(op, 0));
        // One radius measured on the shorter side keeps it round on any canvas, unlike ellipse
        // with its separate fractions of width and height.
        const float r = num(arg(op, 1)) * side();
        shape(op, ellipse(c.x, c.y, r, r));
    }
    std::vector<Point> pointList(const Op& op, std::size_t from) const {
        std::vector<Point> pts;
        for (std::size_t i = from; i < op.args.size(); ++i) pts.push_back(pointArg(op.args[i]));
        return pts;
    }
    void poly(const Op& op) {
        std::vector<Point> pts = pointList(op, 0);
        // Counts the points as given, before smoothing replaces the list.
        if (pts.size() < 3) throw std::runtime_error("poly needs three points");
        if (flag(op, "smooth")) pts = smoothed(pts, true);
        shape(op, polygon(pts));
    }
    void path(const Op& op) {
        std::vector<Point> pts = pointList(op, 0);
        if (pts.empty()) throw std::runtime_error("path needs points");
        const bool closed = flag(op, "closed");
        if (flag(op, "smooth")) pts = smoothed(pts, closed);
        const float width = std::max(0.8f, optNum(op, "w", 0.03f) * side());
        float dash = 0, gap = 0;
        if (auto d = op.named.find("dash"); d != op.named.end()) {
            // "dash=0.05,0.03" is a drawn length and a gap, both in fractions of the shorter side.
            const Point dg = unitPoint(d->second);
            dash = dg.x * side(), gap = dg.y * side();
        }
        Outline o = stroke(pts, width, closed, dash, gap);
        const float alpha = optNum(op, "alpha", 1);
        const auto col = op.named.find("color");
        float x0, y0, x1, y1;
        bounds(o, x0, y0, x1, y1);
        if (flag(op, "shadow")) dropShadow(c_.coverage(o), alpha);
        if (auto line = op.named.find("line"); line != op.named.end()) {
            const float lw = std::max(1.0f, optNum(op, "lw", 0.02f) * side());
            // The line is a wider stroke painted under the body: a 6 pixel path with lw 2 gets a
            // 10 pixel stroke, of which 2 show on each side. It must come first, or it would cover
            // the path.
            c_.fill(stroke(pts, width + 2 * lw, closed, dash, gap), fillPaint(line->second, x0, y0, x1, y1), alpha);
        }
        c_.fill(o, fillPaint(col == op.named.end() ? "dark" : col->second, x0, y0, x1, y1), alpha);
    }

    // The glyph with its colour options applied.
    GlyphImage tinted(const GlyphImage& g, const Op& op) const {
        // Works on a copy, since the font's glyph is shared by all pictures.
        GlyphImage out = g;
        const float hue = optNum(op, "hue", 0), sat = optNum(op, "sat", 1), bright = optNum(op, "bright", 1);
        const auto mono = op.named.find("mono");
        std::optional<Rgba> monoColour;
        if (mono != op.named.end()) monoColour = colour(mono->second);
        if (hue == 0 && sat == 1 && bright == 1 && !monoColour) return out;
        // Each row of the matrix below sums to 1 at any angle, so greys stay grey; at hue 0 it is
        // the identity.
        const float ang = hue * kPi / 180, cosA = std::cos(ang), sinA = std::sin(ang);
        // Hue turned about the grey axis (luma kept roughly).
        const float m[9] = {0.213f + cosA * 0.787f - sinA * 0.213f, 0.715f - cosA * 0.715f - sinA * 0.715f,
                            0.072f - cosA * 0.072f + sinA * 0.928f, 0.213f - cosA * 0.213f + sinA * 0.143f,
                            0.715f + cosA * 0.285f + sinA * 0.140f, 0.072f - cosA * 0.072f - sinA * 0.283f,
                            0.213f - cosA * 0.213f - sinA * 0.787f, 0.715f - cosA * 0.715f + sinA * 0.715f,
                            0.072f + cosA * 0.928f + sinA * 0.072f};
        for (std::size_t p = 0; p < out.premultiplied.size(); p += 4) {
            float* q = &out.premultiplied[p];
            const float a = q[3];
            if (a <= 0) continue;
            // The colour sums need straight values, so alpha is divided out here and multiplied
            // back in fix. Fully transparent pixels were skipped above, which also avoids dividing
            // by zero.
            float r = q[0] / a, gr = q[1] / a, b = q[2] / a;
            if (monoColour) {
                const float l = 0.3f * r + 0.59f * gr + 0.11f * b;
                // mono keeps the glyph's shading: black becomes 0.35 of the colour and white 1.25,
                // which fix clips. Hue and saturation then act on the result; the mono colour's
                // own alpha is not used.
                const float k = 0.35f + 0.9f * l;
                r = monoColour->r * k, gr = monoColour->g * k, b = monoColour->b * k;
            }
            const float nr = m[0] * r + m[1] * gr + m[2] * b, ng = m[3] * r + m[4] * gr + m[5] * b,
                        nb = m[6] * r + m[7] * gr + m[8] * b;
            const float l = 0.3f * nr + 0.59f * ng + 0.11f * nb;
            // sat 0 gives the grey l and 1 leaves the colour alone. The clamp comes before the
            // multiplication by alpha, so a channel never exceeds its alpha, as premultiplied
            // pixels require.
            auto fix = [&](float v) { return std::clamp((l + (v - l) * sat) * bright, 0.0f, 1.0f) * a; };
            q[0] = fix(nr), q[1] = fix(ng), q[2] = fix(nb);
        }
        return out;
    }

    const GlyphImage& glyph(const std::string& e) const {
        if (!fonts_.emoji) throw std::runtime_error("no emoji font");
        const std::u32string cps = decodeUtf8(e);
        // Only the first code point counts, so a variation selector or a joined sequence after it
        // has no effect. emojiIn takes the same one; the two must agree, or the glyph is not
        // loaded when it is looked up here.
        const GlyphImage* g = cps.empty() ? nullptr : fonts_.emoji->find(cps[0]);
        if (!g) throw std::runtime_error("the emoji font has no \"" + e + "\"");
        return *g;
    }

    // Draws the glyph through the map glyph pixel -> picture pixel p = A g + b.
    void drawGlyph(const GlyphImage& g0, const Op& op, float a, float b, float c, float d, float tx, float ty) {
        const GlyphImage g = tinted(g0, op);
        const float det = a * d - b * c;
        // A glyph squeezed to nothing, as with size 0 or sx=0, has no inverse map and draws
        // nothing.
        if (std::fabs(det) < 1e-9f) return;
        // drawImage wants the way back, from canvas to glyph. At a scale of 0.5, det is 0.25 and
        // ia is 0.5 / 0.25 = 2: one canvas pixel spans two glyph pixels.
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        // All four corners are mapped, since after a turn or a mirror any of them can be the
        // outermost.
        for (Point q : {Point{0, 0}, Point{static_cast<float>(g.width), 0}, Point{0, static_cast<float>(g.height)},
                        Point{static_cast<float>(g.width), static_cast<float>(g.height)}}) {
            const float X = a * q.x + b * q.y + tx, Y = c * q.x + d * q.y + ty;
            x0 = std::min(x0, X), y0 = std::min(y0, Y), x1 = std::max(x1, X), y1 = std::max(y1, Y);
        }
        auto toSource = [=](float X, float Y) {
            const float dx = X - tx, dy = Y - ty;
            return Point{ia * dx + ib * dy, ic * dx + id * dy};
        };
        const float alpha = optNum(op, "alpha", 1);
        const int bx0 = static_cast<int>(std::floor(x0)), by0 = static_cast<int>(std::floor(y0));
        const int bx1 = static_cast<int>(std::ceil(x1)), by1 = static_cast<int>(std::ceil(y1));
        if (flag(op, "shadow")) {
            // dropShadow needs a coverage mask, but a glyph is pixels, so it is drawn on a scratch
            // canvas whose alpha becomes the mask. It is drawn there at full strength because
            // dropShadow applies alpha itself.
            Canvas tmp(c_.width(), c_.height());
            tmp.drawImage(g.premultiplied, g.width, g.height, toSource, bx0, by0, bx1, by1);
            const std::vector<std::uint8_t> px8 = tmp.toRgba8();
            Mask m{c_.width(), c_.height(), std::vector<float>(static_cast<std::size_t>(c_.width()) * c_.height())};
            for (std::size_t i = 0; i < m.cover.size(); ++i) m.cover[i] = px8[i * 4 + 3] / 255.0f;
            dropShadow(m, alpha);
        }
        c_.drawImage(g.premultiplied, g.width, g.height, toSource, bx0, by0, bx1, by1, alpha);
    }

    void emoji(const Op& op) {
        const GlyphImage& g = glyph(arg(op, 0));
        const Point centre = pointArg(arg(op, 1));
        const float size = num(arg(op, 2)) * side();
        // The longer side of the glyph becomes size: a 136 x 128 glyph at size 68 is scaled by 0.5
        // to 68 x 64.
        const float s = size / static_cast<float>(std::max(g.width, g.height));
        const float rot = optNum(op, "rot", 0) * kPi / 180;
        const float fx = flag(op, "flip") ? -1.0f : 1.0f, fy = flag(op, "flipy") ? -1.0f : 1.0f;
        const float cr = std::cos(rot), sr = std::sin(rot);
        // p = centre + R * S * F * (g - glyphCentre)
        const float sx = s * fx * optNum(op, "sx", 1), sy = s * fy * optNum(op, "sy", 1);
        // Scale and mirror act first, then the turn. As y points down, a positive rot turns
        // clockwise on screen.
        const float a = cr * sx, b = -sr * sy, c = sr * sx, d = cr * sy;
        const float gx = g.width / 2.0f, gy = g.height / 2.0f;
        // The shift puts the glyph's centre exactly on the requested point.
        drawGlyph(g, op, a, b, c, d, centre.x - (a * gx + b * gy), centre.y - (c * gx + d * gy));
    }

    // Two glyph points onto two picture points: a turn, a scale and a shift (and a mirror with flip).
    void place(const Op& op) {
        const GlyphImage& g = glyph(arg(op, 0));
        Point gp[2], pp[2];
        for (int k = 0; k < 2; ++k) {
            const std::string& s = arg(op, 1 + static_cast<std::size_t>(k));
            const std::size_t gt = s.find('>');
            if (gt == std::string::npos) throw std::runtime_error("place wants GX,GY>X,Y, not \"" + s + "\"");
            const Point u = unitPoint(s.substr(0, gt));
            // Glyph points are fractions with y up, like picture points, but of the glyph's own
            // size.
            gp[k] = {u.x * g.width, (1 - u.y) * g.height};
            pp[k] = pointArg(s.substr(gt + 1));
        }
        const bool mirror = flag(op, "flip");
        // Complex numbers: p = A * g + B, or p = A * conj(g) + B mirrored.
        auto conjIf = [&](Point q) { return mirror ? Point{q.x, -q.y} : q; };
        const Point g0 = conjIf(gp[0]), g1 = conjIf(gp[1]);
        const float gdx = g1.x - g0.x, gdy = g1.y - g0.y, pdx = pp[1].x - pp[0].x, pdy = pp[1].y - pp[0].y;
        const float den = gdx * gdx + gdy * gdy;
        // Two equal glyph points fix neither scale nor turn, and den would divide by zero.
        if (den < 1e-9f) throw std::runtime_error("place needs two different glyph points");
        // A is the picture step divided by the glyph step, as complex numbers. A glyph step (10,
        // 0) onto a picture step (0, 20) gives ar 0 and ai 2: twice the size and a quarter turn.
        const float ar = (pdx * gdx + pdy * gdy) / den, ai = (pdy * gdx - pdx * gdy) / den;
        // A as a matrix on (x, y), then the mirror on y.
        float a = ar, b = -ai, c = ai, d = ar;
        if (mirror) b = -b, d = -d;
        // The mirror is now part of the matrix, so the shift uses the plain glyph points, not the
        // conjugated ones.
        const float tx = pp[0].x - (a * gp[0].x + b * gp[0].y), ty = pp[0].y - (c * gp[0].x + d * gp[0].y);
        drawGlyph(g, op, a, b, c, d, tx, ty);
    }

    void text(const Op& op) {
        if (!fonts_.words) throw std::runtime_error("no font for words");
        std::string words = arg(op, 0);
        if (words.size() >= 2 && words.front() == '"' && words.back() == '"') words = words.substr(1, words.size() - 2);
        // $i becomes the stage's i as a whole number: "Step $i" reads "Step 3" when i is 3.
        for (std::size_t p; (p = words.find("$i")) != std::string::npos;)
            words.replace(p, 2, std::to_string(static_cast<int>(v_.i)));
        const Point centre = pointArg(arg(op, 1));
        const float height = num(arg(op, 2)) * H();
        const float maxW = optNum(op, "w", 0.92f) * W();
        const float lw = optNum(op, "lw", 0.09f) * height;
        // The width limit is reduced by the outline on both sides, so the letters together with
        // their line fit into maxW.
        const Mask ink = fonts_.words->text(decodeUtf8(words), centre.x, centre.y, height, maxW - 2 * lw, c_.width(),
                                            c_.height());
        const auto line = op.named.find("line");
        const Rgba lineColour = colour(line == op.named.end() ? "dark" : line->second);
        // A fully transparent line colour or lw=0 leaves out the outline, and the shadow with it.
        if (lineColour.a > 0 && lw > 0) {
            const Mask ring = dilated(ink, lw);
            if (flag(op, "shadow")) dropShadow(ring, 1);
            // The grown mask also covers the letters themselves, so the ink has to be painted
            // after it.
            c_.fillMask(ring, [=](float, float) { return lineColour; });
        }
        const auto col = op.named.find("color");
        float top = centre.y - height / 2, bottom = centre.y + height / 2;
        // A '>' gradient spans the whole picture width, not the words; a ':' gradient spans the
        // requested text height, even if the words were shrunk to fit.
        c_.fillMask(ink, fillPaint(col == op.named.end() ? "white" : col->second, 0, top, W(), bottom));
    }

    void backing(const Op& op) {
        const float inset = optNum(op, "inset", 0.05f) * side();
        const float r = optNum(op, "r", 0.2f) * side();
        // Defaults are filled into a copy, so options in the recipe still win, except that the
        // shadow is always on.
        Op o = op;
        if (!o.named.count("fill")) o.named["fill"] = "white:#e3f1ff";
        if (!o.named.count("line")) o.named["line"] = "#9cc3ea";
        if (!o.named.count("lw")) o.named["lw"] = "0.035";
        o.named["shadow"] = "";
        // The lower margin is 1.35 times the others: with a shorter side of 200 that is 13.5
        // pixels below against 10 elsewhere.
        shape(o, roundRect(inset, inset, W() - inset, H() - inset * 1.35f, r));
    }

    Canvas& c_;
    const Fonts& fonts_;
    Vars v_;
};

}  // namespace

std::vector<std::string> splitOperations(const std::string& recipe) {
    std::vector<std::string> ops;
    std::string cur;
    bool quoted = false;
    for (char c : recipe) {
        // A semicolon inside quotes belongs to the words. An unclosed quote therefore swallows the
        // rest of the recipe into one operation.
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) {
            ops.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even when empty, so a trailing semicolon yields a blank operation,
    // which drawRecipe passes over.
    ops.push_back(cur);
    return ops;
}

Canvas drawRecipe(const std::string& recipe, int width, int height, const Stage& stage, const Fonts& fonts,
                  std::vector<std::string>& errors) {
    Canvas canvas(width, height);
    Painter painter(canvas, stage, fonts);
    for (const std::string& text : splitOperations(recipe)) {
        Op op = parseOp(text);
        if (op.name.empty()) continue;
        // The try is inside the loop, so one bad operation does not stop the rest. What it painted
        // before throwing, such as a shadow ahead of an unknown fill colour, stays on the canvas.
        try {
            painter.run(op);
        } catch (const std::exception& e) {
            errors.push_back(std::string(e.what()) + " (in \"" + text + "\")");
        }
    }
    return canvas;
}

// Lists the code points to hand to EmojiFont::load before drawRecipe runs. Repeats are kept, which
// load answers from its store. Any new operation that draws a glyph has to be named in the test
// below as well.
std::vector<char32_t> emojiIn(const std::string& recipe) {
    std::vector<char32_t> out;
    for (const std::string& text : splitOperations(recipe)) {
        Op op = parseOp(text);
        if ((op.name == "emoji" || op.name == "place") && !op.args.empty()) {
            const std::u32string cps = decodeUtf8(op.args[0]);
            if (!cps.empty()) out.push_back(cps[0]);
        }
    }
    return out;
}

}  // namespace pictures
