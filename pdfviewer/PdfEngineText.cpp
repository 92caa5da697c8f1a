// Text pages: MuPDF's structured text flattened into UTF-16 units with boxes, and search over them.
#include "PdfEngine.h"
#include "PdfHandleRegistry.h"

#include <QChar>

#include <vector>

namespace contrava::pdfengine {
namespace {

// Edges in page space with the origin at the bottom left and y up, so bottom is the smaller y. A
// separator that flatten puts in has all four at 0.
struct CharBox
{
    double left, right, bottom, top;
};

// The two vectors run in parallel: boxes[i] belongs to units[i]. Growing them through append alone
// keeps them the same length. Once loaded, the data is shared as const, so readers need no lock.
struct TextData
{
    std::vector<ushort> units;
    std::vector<CharBox> boxes;

    void append(ushort unit, const CharBox& box)
    {
        units.push_back(unit);
        boxes.push_back(box);
    }
};

// Holds a plain copy of the text and no MuPDF pointer, so it stays readable after its page is
// closed.
struct TextPageRecord : HandleRecord
{
    TextPageRecord() : HandleRecord(HandleKind::TextPage) {}
    std::shared_ptr<const TextData> text;
};

// Search flags as the callers give them.
enum SearchFlag
{
    MatchCase = 1,
    MatchWholeWord = 2,
};

// One running search. It shares the text, not the text page's handle, so it goes on working after
// closeTextPage.
struct SearchRecord : HandleRecord
{
    SearchRecord() : HandleRecord(HandleKind::Search) {}
    std::shared_ptr<const TextData> text;
    std::vector<ushort> pattern;
    int flags = 0;
    // The first unit index that the next findNext tries.
    int nextStart = 0;
    // -1 until the first match; a findNext that fails leaves the previous result standing.
    int resultIndex = -1;
    int resultCount = 0;
};

// Plain values only between fz_try and fz_catch (see ContravaMuPDF.h).
fz_stext_page* extractText(fz_context* ctx, fz_page* page)
{
    fz_stext_page* text = nullptr;
    // MuPDF reports errors by longjmp; fz_var keeps this variable out of a register, so its value
    // can be relied on after the jump.
    fz_var(text);
    fz_try(ctx)
    {
        fz_stext_options options{};
        text = fz_new_stext_page_from_page(ctx, page, &options);
    }
    fz_catch(ctx)
    {
        qCWarning(lcPdfEngine, "Cannot read the text of a PDF page: %s", fz_caught_message(ctx));
        text = nullptr;
    }
    return text;
}

// A space between lines and a newline between blocks, so words of neighbouring lines never merge.
void flatten(const fz_stext_page* page, const fz_matrix& toPageSpace, TextData* out)
{
    const CharBox none{0, 0, 0, 0};
    for (const fz_stext_block* block = page->first_block; block; block = block->next) {
        // The block's data is a union, and u.t may be read only in a text block.
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        // Separators go between pieces, never first: a block with lines "ab" and "cd" followed by
        // a block "ef" gives "ab cd\nef".
        if (!out->units.empty())
            out->append('\n', none);
        for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            if (line != block->u.t.first_line)
                out->append(' ', none);
            for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                // A quad can be slanted; the box is the upright rectangle around it.
                // fz_transform_rect puts the corners back in order after the flip, so y0 is the
                // bottom edge.
                const fz_rect r = fz_transform_rect(fz_rect_from_quad(ch->quad), toPageSpace);
                const CharBox box{r.x0, r.x1, r.y0, r.y1};
                const char32_t c = char32_t(ch->c);
                // A character above U+FFFF takes two units, and both get its box to keep the
                // vectors in step: U+1D400 becomes D835 and DC00.
                if (QChar::requiresSurrogates(c)) {
                    out->append(QChar::highSurrogate(c), box);
                    out->append(QChar::lowSurrogate(c), box);
                } else {
                    out->append(ushort(c), box);
                }
            }
        }
    }
}

// The returned pointer keeps the text alive for the caller even if another thread closes the
// handle meanwhile.
std::shared_ptr<const TextData> textOf(void* textPage)
{
    auto record = HandleRegistry::instance().get<TextPageRecord>(textPage, HandleKind::TextPage);
    return record ? record->text : nullptr;
}

// Half of a surrogate pair cannot be classed on its own, so any surrogate counts as part of a
// word.
bool isWordChar(ushort unit)
{
    const QChar c(unit);
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

// The caller must make sure that at + pattern size does not pass the end of the text, as findNext
// does; the loop does not check it.
bool matchesAt(const SearchRecord& search, size_t at)
{
    const auto& units = search.text->units;
    const size_t n = search.pattern.size();
    for (size_t k = 0; k < n; ++k) {
        ushort a = units[at + k], b = search.pattern[k];
        if (!(search.flags & MatchCase)) {
            // Folding works on single units and never changes the length, so "ß" does not match
            // "ss".
            a = QChar::toCaseFolded(a);
            b = QChar::toCaseFolded(b);
        }
        if (a != b)
            return false;
    }
    // The start and end of the text count as word borders. In "cat scat" the pattern "cat" matches
    // at 0 but not at 5, where the "s" at 4 comes right before it.
    if (search.flags & MatchWholeWord) {
        if (at > 0 && isWordChar(units[at - 1]))
            return false;
        if (at + n < units.size() && isWordChar(units[at + n]))
            return false;
    }
    return true;
}

} // namespace

void* loadTextPage(void* page)
{
    auto source = HandleRegistry::instance().get<PageRecord>(page, HandleKind::Page);
    fz_context* ctx = mupdf::threadContext();
    if (!source || !ctx)
        return nullptr;
    auto data = std::make_shared<TextData>();
    {
        std::lock_guard lock(source->owner->mutex);
        // The record can outlive the loaded page, so the pointer is tested under the lock and not
        // before it.
        if (!source->page)
            return nullptr;
        fz_stext_page* text = extractText(ctx, reinterpret_cast<fz_page*>(source->page));
        if (!text)
            return nullptr;
        // Walking the finished structure calls nothing that can throw.
        const fz_matrix fitzToPage{1, 0, 0, -1, -source->bounds.x0, source->bounds.y1};
        // The matrix maps x to x - x0 and y to y1 - y: with bounds from (0, 0) to (612, 792), the
        // point (10, 100) lands at (10, 692).
        flatten(text, fitzToPage, data.get());
        fz_drop_stext_page(ctx, text);
    }
    auto record = std::make_shared<TextPageRecord>();
    record->text = std::move(data);
    return HandleRegistry::instance().add(record);
}

void closeTextPage(void* textPage)
{
    HandleRegistry::instance().take(textPage, HandleKind::TextPage);
}

// -1 marks a dead handle, while a page without text gives 0.
int countChars(void* textPage)
{
    auto text = textOf(textPage);
    return text ? int(text->units.size()) : -1;
}

int unicodeAt(void* textPage, int index)
{
    auto text = textOf(textPage);
    if (!text)
        return -1;
    return index >= 0 && size_t(index) < text->units.size() ? text->units[size_t(index)] : 0;
}

// The buffer needs room for count + 1 units, and the result counts the closing zero: with 10
// units, start 8 and count 5, two units and the zero are written and 3 is returned.
int textRange(void* textPage, int start, int count, ushort* buffer)
{
    auto text = textOf(textPage);
    if (!text)
        return -1;
    const int size = int(text->units.size());
    if (!buffer || start < 0 || start >= size || count < 0)
        return 0;
    // Comparing with size - start avoids the overflow that start + count could run into.
    const int n = std::min(count, size - start);
    std::copy_n(text->units.begin() + start, n, buffer);
    buffer[n] = 0;
    return n + 1;
}

// On a bad handle or index the outputs keep their old values, so callers should set them
// beforehand.
void charBox(void* textPage, int index, double* left, double* right, double* bottom, double* top)
{
    auto text = textOf(textPage);
    if (!text || index < 0 || size_t(index) >= text->boxes.size() || !left || !right || !bottom || !top)
        return;
    const CharBox& box = text->boxes[size_t(index)];
    *left = box.left;
    *right = box.right;
    *bottom = box.bottom;
    *top = box.top;
}

// The pattern is zero-terminated and copied, so the caller's buffer may go away after the call. An
// empty one gives no search.
void* findStart(void* textPage, const ushort* pattern, int flags, int startIndex)
{
    auto text = textOf(textPage);
    if (!text || !pattern || !*pattern)
        return nullptr;
    auto record = std::make_shared<SearchRecord>();
    record->text = std::move(text);
    for (const ushort* p = pattern; *p; ++p)
        record->pattern.push_back(*p);
    record->flags = flags;
    record->nextStart = std::max(startIndex, 0);
    return HandleRegistry::instance().add(record);
}

bool findNext(void* search)
{
    auto record = HandleRegistry::instance().get<SearchRecord>(search, HandleKind::Search);
    if (!record)
        return false;
    const size_t size = record->text->units.size(), n = record->pattern.size();
    // Written as a sum because size - n would wrap around when the pattern is longer than the
    // text.
    for (size_t at = size_t(record->nextStart); at + n <= size; ++at) {
        if (matchesAt(*record, at)) {
            record->resultIndex = int(at);
            record->resultCount = int(n);
            // Moving on by one unit finds overlapping matches: "aa" in "aaa" is found at 0 and at
            // 1.
            record->nextStart = int(at) + 1;
            return true;
        }
    }
    // Puts the search at the end, so further calls fail at once instead of scanning again.
    record->nextStart = int(size);
    return false;
}

int searchResultIndex(void* search)
{
    auto record = HandleRegistry::instance().get<SearchRecord>(search, HandleKind::Search);
    return record ? record->resultIndex : -1;
}

// The length of the current match in units, not the number of matches; 0 before the first one.
int searchCount(void* search)
{
    auto record = HandleRegistry::instance().get<SearchRecord>(search, HandleKind::Search);
    return record ? record->resultCount : -1;
}

void findClose(void* search)
{
    HandleRegistry::instance().take(search, HandleKind::Search);
}

} // namespace contrava::pdfengine
