/*
 * Turns the text of a town into a Town in one pass. Parse takes a line at a time: Split cuts it
 * into words, the first word picks the branch, and Number, Decimal and StageOf convert the rest
 * within their ranges. Order matters, since persons and tavs join the last family, objects join
 * the last house or community lot, and looks, hair, clothes and children find their tavs among
 * those already read. Partners, careers and rewards are kept as plain names that are not looked up
 * here. The first bad line ends the parse with its number in the message.
 */
#include "tools/town/TownText.h"

#include <cstdlib>
#include <sstream>

namespace towntext
{

namespace
{

// The line's words; a double-quoted word keeps its spaces. False for an
// unclosed quote.
bool Split(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    std::size_t i = 0;
    while (i < line.size())
    {
        // A '#' between words ends the line, while one inside quotes has been taken as part of its
        // word below, so "Lot #5" stays whole.
        if (line[i] == '#')
            break;
        // The carriage return counts as a space, so text with CRLF line ends doesn't leave one
        // stuck to the last word.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')
        {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"')
        {
            // There is no escape for a quote inside a quoted word. For "Old Mill" starting at 0
            // the closing quote is at 9, so the word is the 8 characters from 1 and reading goes
            // on at 10. Two quotes in a row give an empty word, which still counts as a word.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        }
        else
        {
            // A bare word also stops at '#', without consuming it, so that the outer loop sees it
            // and drops the rest of the line.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                word.push_back(line[i++]);
        }
        words.push_back(word);
    }
    return true;
}

// Takes a whole decimal word from lowest to highest, both included; on failure `out` keeps its
// value.
bool Number(const std::string& word, int lowest, int highest, int& out)
{
    // For an empty word strtol would stop at the terminating zero and give 0, which the test below
    // would take for a number.
    if (word.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // Anything left after the digits refuses the word, as in "12x". A number too big for a long
    // comes back as the largest or smallest long, which the callers' ranges shut out.
    if (*end != 0 || value < lowest || value > highest)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool Decimal(const std::string& word, float& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    // Written as a negated "inside the range" so that "nan", which strtof accepts, fails too: each
    // comparison with it is false. "inf" falls outside the range.
    if (*end != 0 || !(value >= -100.0f && value <= 100.0f))
        return false;
    out = value;
    return true;
}

bool StageOf(const std::string& word, Stage& out)
{
    static const std::pair<const char*, Stage> kWords[] = {{"child", Stage::kChild},
                                                           {"teen", Stage::kTeen},
                                                           {"youngadult", Stage::kYoungAdult},
                                                           {"adult", Stage::kAdult},
                                                           {"elder", Stage::kElder}};
    // The match is exact, in lower case; an unknown word leaves `out` alone.
    for (const auto& [name, stage] : kWords)
        if (word == name)
        {
            out = stage;
            return true;
        }
    return false;
}

// The user-made tav of the town called `name`, or null.
Person* FindTav(Town& town, const std::string& name)
{
    // The pointer returned goes into a family's vector of persons, so it holds only until that
    // vector or the list of families grows. A `person` with the same kind is skipped, since it
    // isn't user-made.
    for (Family& family : town.families)
        for (Person& person : family.persons)
            if (person.userMade && person.kind == name)
                return &person;
    return nullptr;
}

} // namespace

// Starts from an empty Town, so nothing of the caller's old one survives. When a line fails, the
// records of the lines before it stay in `town`; use it only after true. Empty text is a valid,
// empty town.
bool Parse(const std::string& text, Town& town, std::string& error)
{
    town = Town{};
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> words;
    int lineNumber = 0;
    // The house or community lot the objects that follow stand on.
    House* objectsGoTo = nullptr;
    // Always returns false, so a branch can set the message and leave in one statement. It reads
    // lineNumber by reference and thus names the current line.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(in, line))
    {
        // Blank and comment lines are counted as well, so the number in a message matches the text
        // file.
        ++lineNumber;
        if (!Split(line, words))
            return fail("a quoted name is not closed");
        if (words.empty())
            continue;
        const std::string& statement = words[0];
        if (statement == "town")
        {
            if (words.size() != 2)
                return fail("'town' needs a name");
            town.name = words[1];
        }
        else if (statement == "house")
        {
            House house;
            if (words.size() != 4 || !Number(words[1], 1, 75, house.number))
                return fail("'house' needs a number from 1 to 75, a name and a lot file");
            // Numbers are unique among houses only; community lots are a separate list and may use
            // the same number.
            for (const House& other : town.houses)
                if (other.number == house.number)
                    return fail("house " + words[1] + " is described twice");
            house.name = words[2];
            house.lotFile = words[3];
            town.houses.push_back(house);
            // Must be set again after the push_back, which may move the houses in memory. Both
            // branches that grow one of these lists do so, and therefore the pointer never
            // outlives its target.
            objectsGoTo = &town.houses.back();
        }
        else if (statement == "community")
        {
            House lot;
            if (words.size() != 4 || !Number(words[1], 1, 32767, lot.number))
                return fail("'community' needs a lot number, a name and a lot file");
            for (const House& other : town.communityLots)
                if (other.number == lot.number)
                    return fail("community lot " + words[1] + " is described twice");
            lot.name = words[2];
            lot.lotFile = words[3];
            town.communityLots.push_back(lot);
            objectsGoTo = &town.communityLots.back();
        }
        else if (statement == "family")
        {
            Family family;
            if (words.size() < 3 || !Number(words[1], 1, 32767, family.number))
                return fail("'family' needs a number from 1 to 32767 and a name");
            // Walks the words between the number and the last one, which is always the name. In
            // `family 3 playable house 12 "Hill"` it takes word 2, then words 3 and 4 together,
            // and stops at word 5. So `family 3 playable` is a family named "playable".
            for (std::size_t i = 2; i + 1 < words.size(); ++i)
            {
                if (words[i] == "playable")
                    family.playable = true;
                else if (words[i] == "house" && i + 2 < words.size() && Number(words[i + 1], 1, 75, family.house))
                    ++i;
                else if (words[i] == "outoftown")
                    family.house = kOutOfTownHouse;
                else
                    return fail("unknown word '" + words[i] + "' in 'family'");
            }
            family.name = words.back();
            for (const Family& other : town.families)
                if (other.number == family.number)
                    return fail("family " + words[1] + " is described twice");
            town.families.push_back(family);
        }
        else if (statement == "person")
        {
            if (town.families.empty())
                return fail("a person comes after its family");
            Person person;
            std::size_t count = words.size();
            // The age is taken off the end first, so that what remains is either the kind alone or
            // the kind with a tile: `person KIND 3 4 age 20` goes from 6 words to 4. Without it
            // the age stays -1.
            if (count >= 4 && words[count - 2] == "age")
            {
                if (!Number(words[count - 1], 0, 32767, person.age))
                    return fail("a person's age is a number of days from 0 to 32767");
                count -= 2;
            }
            if (count != 2 && count != 4)
                return fail("'person' needs a kind and may have a tile X Y and an age");
            person.kind = words[1];
            if (count == 4)
            {
                if (!Number(words[2], 0, 255, person.x) || !Number(words[3], 0, 255, person.y))
                    return fail("a person's tile is two numbers from 0 to 255");
                person.placed = true;
            }
            town.families.back().persons.push_back(person);
        }
        else if (statement == "tav" || statement == "child")
        {
            if (town.families.empty())
                return fail("a tav comes after its family");
            const bool child = statement == "child";
            // A child has two more words, its parents, before the gender. Counting from `first`
            // lets both statements share the checks: a tav has 6 words, or 8 with a tile, and a
            // child 8 or 10.
            const std::size_t first = child ? 4 : 2; // the gender's word
            Person person;
            person.userMade = true;
            std::size_t count = words.size();
            // The lower bound keeps names from being read as an age: in `tav ann female adult age
            // 20`, of 6 words, "age" is the first name.
            if (count >= first + 6 && words[count - 2] == "age")
            {
                if (!Number(words[count - 1], 0, 32767, person.age))
                    return fail("a person's age is a number of days from 0 to 32767");
                count -= 2;
            }
            // The count is tested first, since the words at `first` and after exist only when it
            // fits.
            if ((count != first + 4 && count != first + 6) || (words[first] != "male" && words[first] != "female") ||
                !StageOf(words[first + 1], person.stage))
                return fail(child ? "'child' needs a name, a father and a mother, male or female, a life stage, a "
                                    "first and a last name, and may have a tile X Y and an age"
                                  : "'tav' needs a name, male or female, a life stage, a first and a last name, and "
                                    "may have a tile X Y and an age");
            person.kind = words[1];
            // Later statements reach a tav by this name alone, so it must be unique over all
            // families.
            if (FindTav(town, person.kind))
                return fail("tav " + person.kind + " is described twice");
            if (child)
            {
                person.father = words[2];
                person.mother = words[3];
                // The child itself is added only at the end of this branch, so it can't be its own
                // parent, and no circle of parents can arise. A parent may be another child.
                for (const std::string& parent : {person.father, person.mother})
                    if (!FindTav(town, parent))
                        return fail("a child's parent " + parent + " is not a tav described before it");
                if (person.father == person.mother)
                    return fail("a child's parents are two tavs");
            }
            person.female = words[first] == "female";
            person.firstName = words[first + 2];
            person.lastName = words[first + 3];
            if (count == first + 6)
            {
                if (!Number(words[first + 4], 0, 255, person.x) || !Number(words[first + 5], 0, 255, person.y))
                    return fail("a person's tile is two numbers from 0 to 255");
                person.placed = true;
            }
            town.families.back().persons.push_back(person);
        }
        else if (statement == "look")
        {
            Person* tav = words.size() >= 2 ? FindTav(town, words[1]) : nullptr;
            if (!tav)
                return fail("'look' needs a tav described before it");
            Look look;
            if (words.size() < 6 || !Number(words[2], 0, 255, look.skinColor) ||
                !Number(words[3], 0, 255, look.skinTone) || !Number(words[4], 0, 255, look.hairColor) ||
                !Number(words[5], 0, 255, look.eyeColor))
                return fail("'look' needs a tav, a skin colour and tone, a hair and an eye colour from 0 to 255");
            // Only `child` fills in a father, so a non-empty one marks a look made from the
            // parents.
            if (!tav->father.empty())
                return fail("a child's look comes from its parents");
            for (std::size_t i = 6; i < words.size(); ++i)
            {
                // "3=-0.5" splits into region 3 and value -0.5. A missing side is refused, because
                // Number and Decimal turn down empty words.
                const std::size_t equals = words[i].find('=');
                int region = 0;
                float value = 0.0f;
                if (equals == std::string::npos || !Number(words[i].substr(0, equals), 0, 6, region) ||
                    !Decimal(words[i].substr(equals + 1), value))
                    return fail("a morph is REGION=VALUE, a region from 0 to 6 and a value from -100 to 100, not '" +
                                words[i] + "'");
                look.morphs.emplace_back(region, value);
            }
            // A second `look` for the same tav replaces the first whole, morphs included.
            tav->hasLook = true;
            tav->look = look;
        }
        else if (statement == "hair")
        {
            Person* tav = words.size() >= 2 ? FindTav(town, words[1]) : nullptr;
            if (!tav)
                return fail("'hair' needs a tav described before it");
            if (words.size() != 3)
                return fail("'hair' needs a tav and a hair style");
            tav->hairStyle = words[2];
        }
        else if (statement == "clothes")
        {
            Person* tav = words.size() >= 2 ? FindTav(town, words[1]) : nullptr;
            if (!tav)
                return fail("'clothes' needs a tav described before it");
            Clothes clothes;
            if (words.size() != 6 || !Number(words[2], 0, 4, clothes.dressSet))
                return fail("'clothes' needs a tav, a dress set from 0 to 4, and a torso, a lower body and shoes");
            clothes.torso = words[3];
            clothes.lowerBody = words[4];
            clothes.shoes = words[5];
            // Each line adds an entry, so a tav can have one per dress set; a repeated set is kept
            // as another entry, in text order.
            tav->clothes.push_back(clothes);
        }
        else if (statement == "partners")
        {
            // The names are only compared with each other, so this line may come before the
            // persons it speaks of.
            if (words.size() != 3 || words[1] == words[2])
                return fail("'partners' needs two person kinds");
            town.partners.emplace_back(words[1], words[2]);
        }
        else if (statement == "career")
        {
            Career career;
            // With five words the last must be "parttime"; any other fifth word fails the test
            // below.
            const bool partTime = words.size() == 5 && words[4] == "parttime";
            if ((words.size() != 4 && !partTime) || !Number(words[2], 1, 127, career.career) ||
                !Number(words[3], 0, 9, career.level))
                return fail("'career' needs a person kind, a career from 1 to 127, a level from 0 to 9 and may say "
                            "'parttime'");
            career.kind = words[1];
            career.partTime = partTime;
            town.careers.push_back(career);
        }
        else if (statement == "reward")
        {
            if (words.size() != 3)
                return fail("'reward' needs a person kind and a lifetime reward's name");
            town.rewards.push_back({words[1], words[2]});
        }
        else if (statement == "object")
        {
            if (!objectsGoTo)
                return fail("an object comes after its house or community lot");
            Object object;
            std::size_t end = words.size();
            // Finds where the tile and facing end: at the first data word, or at the end of the
            // line. `object door 3 4 2 data 1=5` gives 5, so word 4 is the facing; without the 2
            // it gives 4 and the facing stays 0.
            for (std::size_t i = 4; i < words.size(); ++i)
                if (words[i].compare(0, 4, "data") == 0)
                {
                    end = i;
                    break;
                }
            if ((end != 4 && end != 5) || !Number(words[2], 0, 255, object.x) || !Number(words[3], 0, 255, object.y) ||
                (end == 5 && !Number(words[4], 0, 7, object.facing)))
                return fail("'object' needs a kind, a tile X Y and may have a facing from 0 to 7");
            int piece = -1; // every piece
            // `piece` carries over from word to word, so a data word rules all the pairs up to the
            // next one. `data 1=5 data@1 2=7 3=8` sets field 1 on every piece, and fields 2 and 3
            // on piece 1. A plain `data` goes back to every piece.
            for (std::size_t i = end; i < words.size(); ++i)
            {
                if (words[i] == "data")
                {
                    piece = -1;
                    continue;
                }
                if (words[i].compare(0, 5, "data@") == 0)
                {
                    if (!Number(words[i].substr(5), 0, 255, piece))
                        return fail("a piece is data@N with N from 0 to 255, not '" + words[i] + "'");
                    continue;
                }
                const std::size_t equals = words[i].find('=');
                int field = 0;
                int value = 0;
                if (equals == std::string::npos || !Number(words[i].substr(0, equals), 0, 255, field) ||
                    !Number(words[i].substr(equals + 1), -32768, 32767, value))
                    return fail("a data field is FIELD=VALUE, a field from 0 to 255 and a 16-bit value, not '" +
                                words[i] + "'");
                // -1 can't come from the text, as Number takes pieces from 0 up. The two lists are
                // separate, so the order between a general field and a piece's field is not kept.
                if (piece < 0)
                    object.data.emplace_back(field, value);
                else
                    object.pieceData.push_back({piece, field, value});
            }
            object.kind = words[1];
            // Added only once the whole line has passed, so a bad data word leaves no half-read
            // object behind.
            objectsGoTo->objects.push_back(object);
        }
        else
            return fail("unknown statement '" + statement + "'");
    }
    return true;
}

} // namespace towntext
