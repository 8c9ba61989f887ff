/*
 * Turns one content source into finished resources, choosing the compiler by the folder's name and
 * the file's extension. A branch that makes a single resource leaves its whole bytes in data and
 * runs on to the shared end, which names it by the file's stem. A branch that names its own
 * resources fills out, sets handled and returns early. Resources meant for another folder go to
 * companions, which the caller files once its folders are read. The branches are tried in order,
 * so a narrow match such as ".odf.json" has to stand before the general ".json" one.
 */
#include "tools/disc/ContentWriter.h"

#include "engine/resource/EResourceFormats.h"
#include "tools/disc/gamedata/LocStringsWriter.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"
#include "tools/disc/gamedata/TreeAssembler.h"
#include "tools/disc/gamedata/WaypointsWriter.h"
#include "tools/disc/gamedata/WishesWriter.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"
#include "tools/disc/graphics/EffectsWriter.h"
#include "tools/disc/graphics/FlashWriter.h"
#include "tools/disc/graphics/FontWriter.h"
#include "tools/disc/graphics/IconSheetWriter.h"
#include "tools/disc/graphics/ModelWriter.h"
#include "tools/disc/graphics/PersonPartsWriter.h"
#include "tools/disc/graphics/ShaderWriter.h"
#include "tools/disc/graphics/TextureWriter.h"
#include "tools/disc/level/LevelCompiler.h"
#include "tools/disc/level/TerrainCompiler.h"
#include "tools/disc/level/WeatherWriter.h"
#include "tools/disc/media/AmbientScoreText.h"
#include "ui/core/text/LocStringsFormat.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tavsdisc
{

namespace
{

// Opens in binary mode, so line ends reach the compilers unchanged. The error already holds the
// file's path, which is why callers return it without the prefix they give to compile errors. An
// empty file yields an empty text and counts as read.
bool ReadText(const std::filesystem::path& file, std::string& text, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

} // namespace

// Forwards to the longer overload with a local companion list that ends with the call. Note
// tracks, font pages and sheet textures are therefore dropped here; a caller that stores the
// result needs the other overload.
bool CompileContentFile(const std::string& folder, const std::filesystem::path& file, std::vector<Resource>& out,
                        bool& handled, std::string& error)
{
    std::vector<CompanionResource> companions;
    return CompileContentFile(folder, file, out, handled, companions, error);
}

// There are three outcomes: false with error set, true with handled set and the resources in out,
// and true with handled false and out empty when no branch matches. companions is only appended to
// and never cleared, because ReadContent passes one list through the calls for all its files.
bool CompileContentFile(const std::string& folder, const std::filesystem::path& file, std::vector<Resource>& out,
                        bool& handled, std::vector<CompanionResource>& companions, std::string& error)
{
    handled = false;
    out.clear();
    std::string extension = file.extension().string();
    Bytes data;
    if (folder == "animations" && extension == ".anim")
    {
        // The notes become the note-track resource of the animation's name.
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        AnimDesc desc;
        AnimImage image;
        const std::string name = file.stem().string();
        // The comma expression sets the note track id between the two steps: the notes are known
        // only once the text has compiled, and BuildAnimImage takes the finished desc. Only the
        // negated build result after the comma decides the condition. An animation without notes
        // gets the id 0.
        if (!CompileAnimText(text, desc, error) ||
            (desc.noteTrackId = desc.notes.empty() ? 0 : ResourceId(name), !BuildAnimImage(desc, image, error)))
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = WriteAnim(image);
        // Hashes the same stem as noteTrackId above, so the id in the animation and the id of its
        // companion agree. Both tests on desc.notes must stay alike, or an animation would name a
        // track that is not made.
        if (!desc.notes.empty())
            companions.push_back({"notetracks", Resource{ResourceId(name), WriteNoteTracks(desc.notes)}});
    }
    else if (folder == "textures" && extension == ".png")
    {
        TextureImage image;
        if (!TextureFromPng(file, true, image, error))
            return false;
        data = MakeDataHeader(EFormats::kTextures.maxVersion, EFormats::kTextures.magic, MakeTexturePayload(image));
    }
    else if (folder == "textures" && extension == ".texture")
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        TextureImage image;
        if (!CompileTextureText(text, image, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = MakeDataHeader(EFormats::kTextures.maxVersion, EFormats::kTextures.magic, MakeTexturePayload(image));
    }
    else if (folder == "shaders" && extension == ".shader")
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        // The compiler fills data itself, and nothing is wrapped around it here or at the shared
        // end. What it leaves is stored as the whole resource.
        if (!CompileShaderText(text, data, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
    }
    else if ((folder == "effectsEmitters" && extension == ".emitter") ||
             (folder == "effectsAttachments" && extension == ".attachment"))
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        // The condition above has already tied each folder to its extension, so the folder alone
        // picks the compiler here. ok carries either result to the one place that adds the file's
        // name to the error, and data is written only on success.
        bool ok = false;
        if (folder == "effectsEmitters")
        {
            EmitterDesc emitter;
            ok = CompileEmitterText(text, emitter, error);
            if (ok)
                data = WriteEmitter(emitter);
        }
        else
        {
            AttachmentDesc attachment;
            ok = CompileAttachmentText(text, attachment, error);
            if (ok)
                data = WriteAttachment(attachment);
        }
        if (!ok)
        {
            error = file.string() + ": " + error;
            return false;
        }
    }
    else if (folder == "flashes" && extension == ".flash")
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        if (!CompileFlashManifest(text, file.parent_path(), data, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
    }
    else if ((folder == "models" && extension == ".model") || (folder == "characters" && extension == ".skeleton") ||
             (folder == "fonts" && extension == ".font"))
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        bool ok = false;
        if (folder == "models")
        {
            ModelDesc model;
            ok = CompileModelText(text, model, error);
            if (ok)
                data = WriteModel(model);
        }
        else if (folder == "characters")
        {
            CharacterDesc character;
            ok = CompileCharacterText(text, character, error);
            if (ok)
                data = WriteCharacter(character);
        }
        else
        {
            FontDesc font;
            std::vector<FontPageImage> pages;
            std::vector<FontPageResource> made;
            // The stem is given to both steps, so the font and its page resources are made under
            // one name. The pages are made only if the text compiled, and error then holds the
            // message of the step that failed.
            ok = CompileFontText(text, file.stem().string(), font, pages, error) &&
                 MakeFontPageResources(font, file.stem().string(), pages, made, error);
            if (ok)
            {
                data = WriteFont(font);
                // Pages join the companions only after both steps have succeeded, so a failed font
                // adds none. Each page brings its own folder and id, and its data is moved, which
                // leaves made used up.
                for (FontPageResource& page : made)
                    companions.push_back({page.folder, Resource{page.id, std::move(page.data)}});
            }
        }
        if (!ok)
        {
            error = file.string() + ": " + error;
            return false;
        }
    }
    else if (folder == "shaders" && extension == ".icons")
    {
        std::string text;
        std::vector<Resource> textures;
        if (!ReadText(file, text, error))
            return false;
        // The sheet's own resources go straight into out with ids set by the compiler, while the
        // textures come back apart because they belong in another folder.
        if (!CompileIconSheet(text, out, textures, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        for (Resource& texture : textures)
            companions.push_back({"textures", std::move(texture)});
        // Set here because this branch skips the shared end. Running on to it would add one more
        // resource, with empty data, under the sheet's stem.
        handled = true;
        return true;
    }
    else if (folder == "models" && extension == ".tavparts")
    {
        // The stand-in body parts of every set the tav-making tables name.
        std::string text;
        std::string tables;
        PersonPartsDesc desc;
        PersonPartsResources made;
        // Two steps up from the source is the content folder: CONTENT/models/a.tavparts reads
        // CONTENT/quickdatas/CREATEATAV.json. It is the JSON source that is read, not a compiled
        // table, so the order in which folders are compiled does not matter. A missing table fails
        // the build here, unlike the lot table of a terrain.
        const std::filesystem::path source = file.parent_path().parent_path() / "quickdatas" / "CREATEATAV.json";
        if (!ReadText(file, text, error) || !ReadText(source, tables, error))
            return false;
        if (!CompilePersonPartsText(text, desc, error) || !BuildPersonParts(desc, tables, made, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        out = std::move(made.models);
        for (Resource& texture : made.textures)
            companions.push_back({"textures", std::move(texture)});
        handled = true;
        return true;
    }
    else if (folder == "models" && (extension == ".terrain" || extension == ".sky"))
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        ModelDesc model;
        bool ok = false;
        if (extension == ".sky")
            ok = CompileSkyText(text, model, error);
        else
        {
            // The lots lie flat where the town's lot table puts them.
            std::vector<TerrainLot> lots;
            const std::filesystem::path tables = file.parent_path().parent_path() / "quickdatas" / "WORLD.json";
            std::string source;
            // Without WORLD.json the terrain compiles with no lots. If the file exists, it has to
            // be read and parsed, or the terrain fails.
            ok = !std::filesystem::exists(tables) ||
                 (ReadText(tables, source, error) && ReadTerrainLots(source, lots, error));
            // Testing ok first keeps the lot table's error from being lost to a second compile.
            // That error then gets the terrain's path in front, as in "a.terrain: cannot read
            // WORLD.json" with the full paths.
            ok = ok && CompileTerrainText(text, lots, model, error);
        }
        if (!ok)
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = WriteModel(model);
    }
    else if (folder == "binaries" && extension == ".json" && file.stem().extension() == ".odf")
    {
        // Object sources ("NAME.odf.json") compile to the object database,
        // named "NAME.odf".
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        Bytes compiled;
        // For "PIE.odf.json" the extension is ".json" and the stem "PIE.odf", whose own extension
        // ".odf" selects this branch. Below the general ".json" branch it would never be reached,
        // and the source would go to CompileCompactTables instead. The shared end hashes the stem,
        // so ".odf" stays in the name.
        if (!CompileObjectDatabase(text, compiled, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        // The compiler gives only the payload; MakeResourceData adds the header if the type has
        // one. FindTypeFormat returns null for a folder that kFormats lacks, so folders used this
        // way must keep their entry there.
        data = MakeResourceData(*FindTypeFormat(folder), compiled);
    }
    else if (folder == "binaries" && extension == ".waypoints")
    {
        // The town's waypoint graph ("WAYPOINTS_BIN.waypoints" compiles to
        // the binary "WAYPOINTS_BIN").
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        WaypointsDesc desc;
        Bytes compiled;
        // Both steps can fail, the parse and the writing of the graph, and both report through the
        // same error and prefix.
        if (!CompileWaypointsText(text, desc, error) || !WriteWaypoints(desc, compiled, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = MakeResourceData(*FindTypeFormat(folder), compiled);
    }
    else if (folder == "binaries" && extension == ".weather")
    {
        // The weather's time-of-day effects ("WEATHER_BIN.weather" compiles
        // to the binary "WEATHER_BIN").
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        WeatherEffectsDesc desc;
        if (!CompileWeatherEffectsText(text, desc, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = MakeResourceData(*FindTypeFormat(folder), WriteWeatherEffects(desc));
    }
    else if (folder == "binaries" && extension == ".midlot")
    {
        // The mid-lot weather animations, a text the game reads as it is.
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        // Nothing is parsed here, so only an unreadable file can stop this branch.
        data = MakeResourceData(*FindTypeFormat(folder), WriteMidLotWeather(text));
    }
    else if (folder == "binaries" && extension == ".loc")
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        LocStringsDesc desc;
        if (!CompileLocText(text, desc, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        const std::string name = file.stem().string();
        const TypeFormat* binaries = FindTypeFormat(folder);
        // One stem is special: it marks the file that holds female lines and compiles to a single
        // resource. Any other stem is a language file and compiles to two. An empty source passes
        // either check and still makes its resources.
        if (name == locformat::kGenderName)
        {
            if (!desc.texts.empty())
            {
                error = file.string() + ": the gender map holds only female lines";
                return false;
            }
            out.push_back(Resource{ResourceId(name), MakeResourceData(*binaries, WriteLocGender(desc))});
        }
        else
        {
            if (!desc.female.empty())
            {
                error = file.string() + ": female lines belong in " + locformat::kGenderName + ".loc";
                return false;
            }
            Bytes strings;
            Bytes keys;
            WriteLocStrings(desc, strings, keys);
            // The suffix is part of the hashed name: "ENGLISH.loc" makes "ENGLISH.strings" and
            // "ENGLISH.keys". The shared end could store only one resource, under the bare stem,
            // so this branch fills out itself.
            out.push_back(Resource{ResourceId(name + ".strings"), MakeResourceData(*binaries, strings)});
            out.push_back(Resource{ResourceId(name + ".keys"), MakeResourceData(*binaries, keys)});
        }
        handled = true;
        return true;
    }
    else if (folder == "binaries" && extension == ".wishes")
    {
        // The wishes source ("WANTDATA_GC_WFN.wishes") compiles to the
        // binary of its stem, at the version it names.
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        WishesDesc desc;
        if (!CompileWishesText(text, desc, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = MakeResourceData(*FindTypeFormat(folder), WriteWishes(desc));
    }
    else if (folder == kAmbientScoreFolder && extension == ".score")
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        AmbientScoreSource score;
        // The score's compiler is also given the stem, so renaming the file changes its input as
        // well as the resource's id.
        if (!CompileAmbientScoreText(file.stem().string(), text, score, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = AmbientScoreData(score);
    }
    else if (folder == "orviktreesets" && extension == ".trees")
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        Bytes assembled;
        // The assembled set is a bare payload; its header is added below from the folder's format.
        if (!AssembleTreeSet(text, assembled, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = MakeResourceData(*FindTypeFormat(folder), assembled);
    }
    else if (folder == "levels" && extension == ".level")
    {
        std::string text;
        LevelImage image;
        if (!ReadText(file, text, error))
            return false;
        if (!CompileLevelText(text, image, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        // The disc holds the file form, which keeps a light's instance
        // record only: the light would come back white, at the origin.
        if (!image.lightLines.empty())
        {
            error = file.string() + ": line " + std::to_string(image.lightLines.front()) +
                    ": the level file keeps no light's place, colour or falloff (a light comes back white at the "
                    "origin); place the lamp as a midlot whose model carries the light";
            return false;
        }
        // The file form is stored as the compiler made it, with no header added.
        data = std::move(image.fileForm);
    }
    else if ((folder == "quickdatas" || folder == "binaries") && extension == ".json")
    {
        std::string text;
        if (!ReadText(file, text, error))
            return false;
        Bytes compiled;
        // The two folders share the extension but not the compiler. Object sources in "binaries"
        // were taken by an earlier branch, so the JSON that arrives here from that folder is a
        // compact table.
        bool ok = folder == "quickdatas" ? CompileQuickdata(text, compiled, error)
                                         : CompileCompactTables(text, compiled, error);
        if (!ok)
        {
            error = file.string() + ": " + error;
            return false;
        }
        data = MakeResourceData(*FindTypeFormat(folder), compiled);
    }
    else
        return true;
    // Reached only by the branches that left one resource in data.
    handled = true;
    // The source extension is not part of the id, so wall.png and wall.texture in one folder both
    // become "wall". That is not noticed here; BuildFolder later refuses the folder for holding
    // one id twice.
    out.push_back(Resource{ResourceId(file.stem().string()), std::move(data)});
    return true;
}

} // namespace tavsdisc
