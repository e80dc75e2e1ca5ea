/*
 * Parses user templates, text with {FIELD[:format]} placeholders, into parts, and fills them from
 * a patient's values. ParsePatientTemplate splits the text into literal parts and field parts,
 * checks each field with ParseField, and stops at the first error with a French message that
 * quotes the bad part. PartValue turns one part into text. FillTemplate joins the parts, turning
 * line breaks in field values into spaces and then escaping them for XML or file names as asked.
 * Date formats are checked and written by the same walker, so the check and the output read a
 * format the same way.
 */
#include "handoff/patient_template.h"

#include <algorithm>

#include "handoff/handoff_formats.h"
#include "text/text.h"

namespace vorbel {
namespace {

// French puts a no-break space (\u00a0, escaped: it looks like a plain one) before : ; and inside « ».

constexpr char16_t kDefaultDateFormat[] = u"JJ/MM/AAAA";
// Used when {SEXE} has no format: M for male, then F for female.
constexpr char16_t kDefaultSexLetters[] = u"MF";
// Shared by every malformed {SEXE} format; it starts with the no-break space that follows the
// quoted field.
constexpr char16_t kBadSexFormat[] =
    u"\u00a0: il faut deux caractères, pour homme puis pour femme, comme {SEXE:HF}, ou des mots "
    u"séparés par |, pour homme, pour femme et, si l'on veut, pour un sexe inconnu, comme "
    u"{SEXE:Male|Female} ou {SEXE:1|2|3}.";

struct FieldName {
    std::u16string_view name;
    TemplateField field;
};

// The names a field may carry before its colon; matching is exact, so "nom" is unknown.
constexpr FieldName kFieldNames[] = {
    {u"DOSSIER", TemplateField::ChartNumber},
    {u"NOM", TemplateField::LastName},
    {u"PRENOM", TemplateField::FirstName},
    {u"NAISSANCE", TemplateField::BirthDate},
    {u"SEXE", TemplateField::Sex},
    {u"FICHIER", TemplateField::BridgeFile},
};

// Guillemets with non-breaking spaces around the bad part.
std::u16string Quoted(std::u16string_view part) { return u"«\u00a0" + std::u16string(part) + u"\u00a0»"; }

// ASCII only; it decides which printable ASCII units may serve as date separators.
bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The date elements, longest first so that AAAA is never read as AA twice.
constexpr std::u16string_view kDateElements[] = {u"AAAA", u"AA", u"JJ", u"MM"};

// Walks a date format: each element, or a separator (printable ASCII that is no letter or digit).
// False at the first unit that is neither.
template <typename OnElement, typename OnSeparator>
bool WalkDateFormat(std::u16string_view format, OnElement onElement, OnSeparator onSeparator) {
    for (size_t i = 0; i < format.size();) {
        // At each position elements are tried longest first: "AAAAMMJJ" reads AAAA, MM, JJ, and
        // "JJ.MM.AA" reads JJ, '.', MM, '.', AA.
        const auto element = std::find_if(std::begin(kDateElements), std::end(kDateElements),
                                          [&](std::u16string_view e) { return format.substr(i, e.size()) == e; });
        if (element != std::end(kDateElements)) {
            onElement(*element);
            i += element->size();
            continue;
        }
        const char16_t c = format[i];
        // A lone "A" or "J", a digit, a control or any unit above '~' ends the walk with false.
        if (c < 0x20 || c > 0x7E || IsAsciiLetterOrDigit(c)) return false;
        onSeparator(c);
        ++i;
    }
    return true;
}

bool IsDateFormat(std::u16string_view format) {
    int elements = 0;
    // At least one element is required, so "--" and an empty format are refused although their
    // walk succeeds.
    return WalkDateFormat(
               format, [&](std::u16string_view) { ++elements; }, [](char16_t) {}) &&
           elements > 0;
}

bool IsSurrogate(char16_t c) { return IsHighSurrogate(c) || IsLowSurrogate(c); }

std::u16string Digits(int v, size_t width) {
    // Negative values are written as 0, and wider values are never cut: year 12345 keeps five
    // digits.
    std::u16string s = DecimalText(v < 0 ? 0 : v);
    if (s.size() < width) s.insert(0, width - s.size(), u'0');
    return s;
}

std::u16string FormatBirthDate(const CalendarDate& d, std::u16string_view format) {
    std::u16string out;
    // The walk's result is ignored here; a unit it refuses ends the output at that point.
    WalkDateFormat(
        format,
        [&](std::u16string_view e) {
            if (e == u"AAAA") out += Digits(d.year, 4);
            else if (e == u"AA") out += Digits(d.year % 100, 2);
            else if (e == u"JJ") out += Digits(d.day, 2);
            else out += Digits(d.month, 2);
        },
        [&](char16_t c) { out += c; });
    return out;
}

// The words of {SEXE:a|b[|c]}; at least two, as the format holds a bar.
std::vector<std::u16string> SplitSexWords(std::u16string_view format) {
    std::vector<std::u16string> words;
    size_t start = 0;
    // "Male|Female" gives two words and "1|2|3" three; "a||b" gives an empty middle word.
    for (size_t bar = format.find(u'|'); bar != std::u16string_view::npos; bar = format.find(u'|', start)) {
        words.emplace_back(format.substr(start, bar - start));
        start = bar + 1;
    }
    words.emplace_back(format.substr(start));
    return words;
}

// 1 to 9999 written in decimal digits alone; 0 for anything else.
size_t ParseLength(std::u16string_view format) {
    // More than four units is refused before the loop, so n stays at most 9999; "007" gives 7, and
    // "0" gives 0, which the caller reports as invalid.
    if (format.empty() || format.size() > 4) return 0;
    size_t n = 0;
    for (char16_t c : format) {
        if (c < u'0' || c > u'9') return 0;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The first `length` characters, never half of a surrogate pair.
std::u16string Cut(std::u16string value, size_t length) {
    // A length of 0 means no limit, and 0 is the maxLength a part gets when no length is given.
    if (length == 0 || value.size() <= length) return value;
    // With length 3 and "ab" followed by a pair, the third unit is the pair's high half, so two
    // units are kept.
    if (IsHighSurrogate(value[length - 1])) --length;
    value.resize(length);
    return value;
}

// Checks one field, written whole as "{...}" in the message; empty error when it is valid.
std::u16string ParseField(std::u16string_view whole, std::u16string_view inside, BridgeFileField fileField,
                          TemplatePart& part) {
    const size_t colon = inside.find(u':');
    const std::u16string_view name = inside.substr(0, colon);
    const auto known = std::find_if(std::begin(kFieldNames), std::end(kFieldNames),
                                    [&](const FieldName& f) { return f.name == name; });
    // "{}" gives this error, but "{:30}" does not: its name is empty while its inside is not, so
    // it is reported as unknown.
    if (inside.empty()) return Quoted(whole) + u"\u00a0: champ vide.";
    if (known == std::end(kFieldNames)) {
        return Quoted(whole) +
               u"\u00a0: champ inconnu. Les champs sont {DOSSIER}, {NOM}, {PRENOM}, {NAISSANCE}, "
               u"{SEXE} et {FICHIER}\u00a0; {{ et }} donnent une accolade.";
    }
    part.field = known->field;
    // "{SEXE:}" has a format, an empty one, and is refused where "{SEXE}" takes the default.
    const bool hasFormat = colon != std::u16string_view::npos;
    const std::u16string_view format = hasFormat ? inside.substr(colon + 1) : std::u16string_view();
    switch (known->field) {
        case TemplateField::BirthDate:
            if (!hasFormat) {
                part.text = kDefaultDateFormat;
            } else if (!IsDateFormat(format)) {
                return Quoted(whole) +
                       u"\u00a0: format de date invalide. Il se compose de JJ, MM, AAAA ou AA "
                       u"et de séparateurs, comme {NAISSANCE:AAAAMMJJ} ou {NAISSANCE:JJ.MM.AA}.";
            } else {
                part.text = format;
            }
            return u"";
        case TemplateField::Sex:
            // A bar anywhere selects words: up to three words of any length, none holding a
            // control unit.
            if (format.find(u'|') != std::u16string_view::npos) {
                part.sexWords = SplitSexWords(format);
                if (part.sexWords.size() > 3 ||
                    std::any_of(format.begin(), format.end(), [](char16_t c) { return c < 0x20; }))
                    return Quoted(whole) + kBadSexFormat;
            } else if (!hasFormat) {
                part.text = kDefaultSexLetters;
            } else if (format.size() != 2 || IsSurrogate(format[0]) || IsSurrogate(format[1]) || format[0] < 0x20 ||
                       format[1] < 0x20) {
                return Quoted(whole) + kBadSexFormat;
            } else {
                part.text = format;
            }
            return u"";
        case TemplateField::ChartNumber:
        case TemplateField::LastName:
        case TemplateField::FirstName:
            if (!hasFormat) return u"";
            part.maxLength = ParseLength(format);
            if (part.maxLength == 0) {
                return Quoted(whole) +
                       u"\u00a0: seule une longueur de 1 à 9999 caractères peut suivre ce champ, "
                       u"comme {NOM:30}.";
            }
            return u"";
        case TemplateField::BridgeFile:
            // With Allowed, the field goes on to the check that it takes no format.
            if (fileField == BridgeFileField::NoBridgeFile) {
                return Quoted(whole) + u"\u00a0: ce champ n'est valable qu'avec un fichier d'échange.";
            }
            if (fileField == BridgeFileField::OwnPath) {
                return Quoted(whole) +
                       u"\u00a0: le chemin du fichier d'échange ne peut pas se contenir "
                       u"lui-même.";
            }
            [[fallthrough]];
        // Reached only through the fallthrough above, since every field has its own case.
        default:
            if (hasFormat) return Quoted(whole) + u"\u00a0: ce champ ne prend pas de format.";
            return u"";
    }
}

bool IsFileNameUnsafe(char16_t c) {
    // Control units and the characters Windows refuses in file names.
    return c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

std::u16string SafeFileNamePart(std::u16string value) {
    std::replace_if(value.begin(), value.end(), IsFileNameUnsafe, u'_');
    // "." and ".." would climb out of the folder the template names.
    if (!value.empty() && value.find_first_not_of(u'.') == std::u16string::npos) value.assign(value.size(), u'_');
    return value;
}

}  // namespace

bool PatientTemplate::Uses(TemplateField f) const {
    return std::any_of(parts.begin(), parts.end(), [f](const TemplatePart& p) { return p.field == f; });
}

TemplateParse ParsePatientTemplate(std::u16string_view text, BridgeFileField fileField) {
    TemplateParse result;
    std::u16string literal;
    // Pushes the pending literal as a part without a field, then clears it so the next literal
    // starts empty after the move.
    const auto flush = [&] {
        if (!literal.empty()) result.value.parts.push_back({std::nullopt, std::move(literal), {}, 0});
        literal.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'}') {
            // "}}" is a literal brace; a single "}" outside a field is an error.
            if (i + 1 < text.size() && text[i + 1] == u'}') {
                literal += u'}';
                ++i;
                continue;
            }
            result.error = Quoted(u"}") +
                           u"\u00a0: accolade fermante sans accolade ouvrante (écrivez }} pour "
                           u"une accolade).";
            return result;
        }
        if (c != u'{') {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'{') {
            literal += u'{';
            ++i;
            continue;
        }
        const size_t close = text.find(u'}', i + 1);
        const size_t nextOpen = text.find(u'{', i + 1);
        // A "{" whose "}" comes only after another "{", or never comes, is unclosed: "{NOM
        // {DOSSIER}" is reported at "{NOM ".
        if (close == std::u16string_view::npos || nextOpen < close) {
            // Named up to the next brace or the end of the line, so the message stays short.
            const size_t end = std::min({nextOpen, text.find_first_of(u"\r\n", i), text.size()});
            result.error = Quoted(text.substr(i, end - i)) +
                           u"\u00a0: accolade ouvrante sans accolade fermante "
                           u"(écrivez {{ pour une accolade).";
            return result;
        }
        TemplatePart part;
        const std::u16string_view whole = text.substr(i, close - i + 1);
        // The text between the braces is checked, and the whole "{...}" is passed for the message.
        result.error = ParseField(whole, text.substr(i + 1, close - i - 1), fileField, part);
        if (!result.ok()) return result;
        // The literal before the field is pushed first, so the parts keep the order of the text.
        flush();
        result.value.parts.push_back(std::move(part));
        // The loop's increment then steps past the closing brace.
        i = close;
    }
    flush();
    return result;
}

std::u16string PartValue(const TemplatePart& part, const TemplateValues& values) {
    if (!part.field) return part.text;
    switch (*part.field) {
        case TemplateField::ChartNumber: return Cut(values.patient.chartNumber, part.maxLength);
        case TemplateField::LastName: return Cut(values.patient.lastName, part.maxLength);
        case TemplateField::FirstName: return Cut(values.patient.firstName, part.maxLength);
        case TemplateField::BirthDate: return values.birthDate ? FormatBirthDate(*values.birthDate, part.text) : u"";
        case TemplateField::Sex:
            if (!part.sexWords.empty()) {
                // An unknown sex takes the third word when there is one, else nothing; 0 takes the
                // first word and any other value the second.
                if (!values.sex) return part.sexWords.size() > 2 ? part.sexWords[2] : u"";
                return part.sexWords[*values.sex == 0 ? 0 : 1];
            }
            // Letters give nothing for an unknown sex.
            if (!values.sex || part.text.size() != 2) return u"";
            return std::u16string(1, *values.sex == 0 ? part.text[0] : part.text[1]);
        case TemplateField::BridgeFile: return values.bridgeFile;
    }
    return u"";
}

std::u16string FillTemplate(const PatientTemplate& t, const TemplateValues& values, ValueEscape escape) {
    std::u16string out;
    for (const TemplatePart& part : t.parts) {
        std::u16string value = PartValue(part, values);
        // A line break in a value would add a line to the file.
        if (part.field) value = LineBreaksToSpaces(value);
        // Only field values are escaped; literal parts are the template's own text and go out as
        // written.
        if (part.field && escape == ValueEscape::Xml) value = EscapeXmlValue(value);
        if (part.field && escape == ValueEscape::FileName) value = SafeFileNamePart(std::move(value));
        out += value;
    }
    return out;
}

// With the default formats this gives 4217, MARTIN, Hélène, 12/09/1984 and F, since sex 1 takes
// the second letter or word; the bridge file is empty.
TemplateValues SamplePatientValues() { return {{u"4217", u"MARTIN", u"Hélène"}, CalendarDate{12, 9, 1984}, 1, u""}; }

}  // namespace vorbel
