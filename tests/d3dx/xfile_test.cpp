/*
 * Exercises the d3dx X-file loader on text and binary input: standard templates, templates
 * declared in the file or registered beforehand, references, string and number encodings, and
 * refusal of malformed or hostile files. Text inputs are built with TextX and binary ones with the
 * BinaryX builder from the fixtures, and most are loaded through the Load helper below. Results
 * are checked through the XDocument's top-level objects, each object's children and raw data
 * bytes, and XDataCursor reads that start at the beginning of an object's data.
 */
#include "platform/d3dx/xfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/d3dx/fixtures.h"

namespace {

using d3dx::Result;
using d3dx::XDataCursor;
using d3dx::XDataObject;
using d3dx::XDocument;
using d3dx::XFile;
using d3dx::XTemplateId;
using d3dx_test::BinaryX;
using d3dx_test::TextX;

// Builds a new XFile on every call, so templates registered on one XFile never reach these loads;
// the reason string is optional and only filled when a pointer is given.
Result Load(const std::string& bytes, XDocument* document, std::string* why = nullptr) {
    XFile file;
    return file.Load(bytes.data(), bytes.size(), document, why);
}

// Reads the first count floats of the object's data through a cursor; a short object fails the
// expectation, and the vector then holds whatever the cursor did not overwrite (zeros from
// construction).
std::vector<float> Floats(const XDataObject& object, size_t count) {
    std::vector<float> values(count);
    XDataCursor cursor(object);
    EXPECT_TRUE(cursor.ReadFloats(values.data(), count));
    return values;
}

TEST(D3dxXFile, TextFrameWithMatrixMeshAndReference) {
    std::string text = TextX(R"(
        // comment
        Header { 1; 0; 1; }
        Material Red { 1.0;0.0;0.0;1.0;; 5.0; 0.5;0.5;0.5;; 0.0;0.0;0.0;; TextureFilename { "tex\\red.tga"; } }
        Frame Root {
          FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,3,4,1;; }
          Frame Child { }
          Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
            MeshMaterialList { 1; 1; 0;; { Red } }
          }
        })");
    XDocument document;
    std::string why;
    // The reason text is streamed into the failure message so a refused file explains itself in
    // the test log.
    ASSERT_EQ(Load(text, &document, &why), Result::kOk) << why;
    // Three top-level objects: Header, Material Red and Frame Root; the Frame's own children are
    // not counted here.
    ASSERT_EQ(document.TopLevel().size(), 3u);
    EXPECT_EQ(document.TopLevel()[0]->TemplateId(), XTemplateId::kHeader);
    EXPECT_EQ(document.TopLevel()[0]->Data().size(), 8u);  // WORD, WORD, DWORD

    const XDataObject& root = *document.TopLevel()[2];
    EXPECT_EQ(root.TemplateId(), XTemplateId::kFrame);
    EXPECT_EQ(root.Name(), "Root");
    ASSERT_EQ(root.Children().size(), 3u);
    // The matrix is the first child of Root; its 16 values come back in the order written, so the
    // row 2,3,4,1 fills indices 12 to 15.
    std::vector<float> matrix = Floats(*root.Children()[0].object, 16);
    EXPECT_EQ(matrix[12], 2.0f);
    EXPECT_EQ(matrix[14], 4.0f);
    // An empty object such as Frame Child { } is still kept as a child, in the order it appears.
    EXPECT_EQ(root.Children()[1].object->Name(), "Child");

    const XDataObject& mesh = *root.Children()[2].object;
    EXPECT_EQ(mesh.TemplateId(), XTemplateId::kMesh);
    // 3 + 9 floats + face count + (3, 0, 1, 2)
    EXPECT_EQ(mesh.Data().size(), 4u + 36u + 4u + 16u);
    // MeshMaterialList is the mesh's only child; its braced { Red } becomes a child entry that
    // points at an object instead of owning one.
    const XDataObject& list = *mesh.Children()[0].object;
    ASSERT_EQ(list.Children().size(), 1u);
    EXPECT_TRUE(list.Children()[0].isReference);
    // The reference resolves to the very Material object loaded at top level, not to a copy, so
    // pointer equality holds.
    EXPECT_EQ(list.Children()[0].object, document.TopLevel()[1]);

    // TextureFilename is the Material's first child; its data holds the string read back below.
    const XDataObject& texture = *document.TopLevel()[1]->Children()[0].object;
    XDataCursor cursor(texture);
    const std::string* name = nullptr;
    ASSERT_TRUE(cursor.ReadString(&name));
    EXPECT_EQ(*name, "tex\\\\red.tga");  // the text encoding keeps characters as written
}

TEST(D3dxXFile, TemplatesDefinedInTheFile) {
    std::string text = TextX(R"(
        template Pair { <12345678-1234-1234-1234-123456789012> WORD a; array SDWORD b[a][2]; [...] }
        template Holder { DWORD n; array Pair pairs[n]; [Pair] }
        Holder { 2; 1; -1, 2;, 0;; Pair inner { 0; } })");
    XDocument document;
    std::string why;
    ASSERT_EQ(Load(text, &document, &why), Result::kOk) << why;
    const XDataObject& holder = *document.TopLevel()[0];
    // A template the library does not know by id is reported as kOther, and its name is kept in
    // TemplateName.
    EXPECT_EQ(holder.TemplateId(), XTemplateId::kOther);
    EXPECT_EQ(holder.TemplateName(), "Holder");
    // n (4) + pair 1: a (2) + 2 x SDWORD (8) + pair 2: a (2)
    ASSERT_EQ(holder.Data().size(), 16u);
    int32_t minusOne;
    // Offset 6 skips n (4 bytes) and the first pair's WORD a (2 bytes), landing on that pair's
    // first SDWORD, written as -1.
    std::memcpy(&minusOne, holder.Data().data() + 6, 4);
    EXPECT_EQ(minusOne, -1);
    // The nested Pair inner is accepted as a child because Holder's restriction [Pair] names it.
    EXPECT_EQ(holder.Children().size(), 1u);
}

TEST(D3dxXFile, RegisteredTemplatesAreKnownToLaterLoads) {
    XFile file;
    std::string templates = TextX("template Extra { FLOAT f; }");
    // Templates registered on this XFile stay with it and are known to each later Load on the same
    // instance.
    ASSERT_EQ(file.RegisterTemplates(templates.data(), templates.size(), nullptr), Result::kOk);
    std::string text = TextX("Extra { 1.5; }");
    XDocument document;
    ASSERT_EQ(file.Load(text.data(), text.size(), &document, nullptr), Result::kOk);
    EXPECT_EQ(Floats(*document.TopLevel()[0], 1)[0], 1.5f);
    XFile fresh;
    // A second XFile never saw the registration, so Extra is an unknown template and the load
    // reports kNotFound.
    EXPECT_EQ(fresh.Load(text.data(), text.size(), &document, nullptr), Result::kNotFound);
}

// Strings end with a 2-byte separator as exporters write them, or a 4-byte one; both read, for
// a texture name and for skin bone names.
TEST(D3dxXFile, BinaryEncodingMatchesText) {
    // Each pass builds the same file, first with the 2-byte string separator and then with the
    // 4-byte one.
    for (bool padded : {false, true}) {
        BinaryX x;
        x.Name("Frame").Name("F").Open();
        x.Name("FrameTransformMatrix").Open().Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}).Close();
        // Mesh data: a vertex count of 3, nine floats for three positions, a face count of 1 and
        // one face listing 3 indices 0, 1, 2.
        x.Name("Mesh").Open().Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Integers({1, 3, 0, 1, 2});
        x.Name("MeshMaterialList").Open().Integers({1, 1, 0});
        // Material data: four colour floats, one power, then two groups of three colour floats,
        // eleven floats in all.
        x.Name("Material").Open().Floats({1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0});
        x.Name("TextureFilename").Open().String("skin.png", padded).Close();
        // Closes Material then MeshMaterialList, leaving the Mesh open for the skin objects that
        // follow.
        x.Close().Close();
        x.Name("XSkinMeshHeader").Open().Integers({1, 1, 2}).Close();
        for (const char* bone : {"Hip", "Knee"}) {
            // Each SkinWeights carries the bone name, a weight count of 1, one vertex index, one
            // weight, and then the 16-float matrix added on the next line.
            x.Name("SkinWeights").Open().String(bone, padded).Integers({1, 2}).Floats({1.0f});
            x.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).Close();
        }
        // Closes the Mesh and then the Frame, ending the only top-level object.
        x.Close().Close();
        XDocument document;
        std::string why;
        ASSERT_EQ(Load(x.Bytes(), &document, &why), Result::kOk) << why;
        const XDataObject& frame = *document.TopLevel()[0];
        EXPECT_EQ(frame.Name(), "F");
        EXPECT_EQ(Floats(*frame.Children()[0].object, 16)[13], 6.0f);
        const XDataObject& mesh = *frame.Children()[1].object;
        // The same 60 bytes as the text mesh: 4 for the count, 36 for the positions, 4 for the
        // face count and 16 for the face.
        EXPECT_EQ(mesh.Data().size(), 4u + 36u + 4u + 16u);
        // Four children: MeshMaterialList, XSkinMeshHeader and the two SkinWeights, in build
        // order.
        ASSERT_EQ(mesh.Children().size(), 4u);
        std::vector<std::string> strings;
        // The texture name sits three levels down (Mesh, MeshMaterialList, Material,
        // TextureFilename); the two bone-name holders are the mesh's third and fourth children.
        const XDataObject* holders[] = {mesh.Children()[0].object->Children()[0].object->Children()[0].object,
                                        mesh.Children()[2].object, mesh.Children()[3].object};
        for (const XDataObject* holder : holders) {
            const std::string* text = nullptr;
            XDataCursor cursor(*holder);
            ASSERT_TRUE(cursor.ReadString(&text)) << padded;
            strings.push_back(*text);
        }
        EXPECT_EQ(strings, (std::vector<std::string>{"skin.png", "Hip", "Knee"})) << padded;
    }
}

TEST(D3dxXFile, TemplateNamesIgnoreCase) {
    // A child spelled otherwise than the standard template, and a file's own template used in
    // another case (as a data object and as a member type).
    const std::string text = TextX(
        "template Pair { DWORD a; DWORD b; }\n"
        "template Holder { PAIR p; }\n"
        "Material { 1;1;1;1;; 2; 0;0;0;; 0;0;0;; TextureFileName { \"rock.png\"; } }\n"
        "pair { 3; 4; }\nHolder { 5; 6; }");
    XDocument document;
    std::string why;
    ASSERT_EQ(Load(text, &document, &why), Result::kOk) << why;
    ASSERT_EQ(document.TopLevel().size(), 3u);
    const XDataObject& texture = *document.TopLevel()[0]->Children()[0].object;
    // The child spelled TextureFileName still maps to the standard TextureFilename id.
    EXPECT_EQ(texture.TemplateId(), XTemplateId::kTextureFilename);
    // The lower-case pair object uses the file's Pair template: two DWORDs, 8 bytes.
    EXPECT_EQ(document.TopLevel()[1]->Data().size(), 8u);
    // Holder's member typed PAIR resolves to Pair too, so its data is the same 8 bytes.
    EXPECT_EQ(document.TopLevel()[2]->Data().size(), 8u);
}

TEST(D3dxXFile, BinaryStringWithoutASeparatorIsRefused) {
    BinaryX x;
    x.Name("TextureFilename").Open().Token(2).Dword(4);
    // The four characters a.pn match the length just written, so the only thing wrong with the
    // string is the missing separator after it.
    std::string bytes = x.Bytes() + "a.pn" + std::string("\x0a\x00", 2);  // a brace where the separator goes
    XDocument document;
    std::string why;
    EXPECT_EQ(Load(bytes, &document, &why), Result::kInvalidData);
    // The refusal must name the cause, not only return kInvalidData.
    EXPECT_NE(why.find("string without terminator"), std::string::npos) << why;
}

TEST(D3dxXFile, NumbersReadCorrectlyRounded) {
    // Short decimals take the reader's own conversion, long ones and exponents the library's:
    // both must give the correctly rounded float.
    std::vector<std::string> numbers = {
        "0.1",   "-0.000001", "1.000000", "16777216.5", "0.333333", "123456.789012", "3.4028235e38",
        "1e-45", ".5",        "+2.5",     "-0",         "7",        "9.999999999"};
    // Adds 1999 six-decimal values spread over roughly -50 to 50; for i = 1, 7919 / 997 - 50
    // prints as -42.057172.
    for (int i = 1; i < 2000; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6f", (i * 7919 % 100003) / 997.0 - 50.0);
        numbers.push_back(text);
    }
    // The Numbers object holds the count followed by every value, each followed by a comma; the
    // list then closes with a semicolon.
    std::string body =
        "template Numbers { DWORD n; array FLOAT f[n]; }\nNumbers { " + std::to_string(numbers.size()) + ";";
    for (const std::string& n : numbers) body += n + ",";
    body += "; }";
    XDocument document;
    std::string why;
    ASSERT_EQ(Load(TextX(body), &document, &why), Result::kOk) << why;
    std::vector<float> values(numbers.size());
    // The first 4 bytes are the DWORD count; the floats follow packed, 4 bytes each.
    std::memcpy(values.data(), document.TopLevel()[0]->Data().data() + 4, values.size() * 4);
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(values[i], std::strtof(numbers[i].c_str(), nullptr)) << numbers[i];
}

TEST(D3dxXFile, BinaryTemplateDefinitionAndAnimationKeyLayout) {
    BinaryX x;
    // template Weights { <guid> DWORD n; array FLOAT w[n]; }
    x.Token(31).Name("Weights").Open().Token(5);
    // The four DWORDs supply the 16 bytes of the template's GUID.
    for (int i = 0; i < 4; ++i) x.Dword(0x01020304u * uint32_t(i + 1));
    x.Token(41).Name("n").Token(20);
    x.Token(52).Token(42).Name("w").Token(14).Name("n").Token(15).Token(20);
    x.Close();
    // A data object of the template just defined: n = 2 and two floats, 12 bytes checked below.
    x.Name("Weights").Open().Integers({2}).Floats({0.25f, 0.75f}).Close();
    // Matrix keys as the animation loader reads them: type, count, then time, 16, 16 floats.
    std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    x.Name("AnimationKey")
        .Open()
        .Integers({4, 2, 4800, 16})
        .Floats(identity)
        .Integers({9600, 16})
        .Floats(identity)
        .Close();
    XDocument document;
    std::string why;
    ASSERT_EQ(Load(x.Bytes(), &document, &why), Result::kOk) << why;
    ASSERT_EQ(document.TopLevel().size(), 2u);
    EXPECT_EQ(document.TopLevel()[0]->Data().size(), 12u);
    const XDataObject& key = *document.TopLevel()[1];
    EXPECT_EQ(key.TemplateId(), XTemplateId::kAnimationKey);
    XDataCursor cursor(key);
    uint32_t type, count, time, values;
    float first[16];
    ASSERT_TRUE(cursor.ReadDword(&type) && cursor.ReadDword(&count) && cursor.ReadDword(&time) &&
                cursor.ReadDword(&values) && cursor.ReadFloats(first, 16));
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(time, 4800u);
    EXPECT_EQ(values, 16u);
    EXPECT_EQ(first[15], 1.0f);
    // After the first key, the second key's time and value count (8 bytes) and its 16 floats (64
    // bytes) are still unread.
    EXPECT_EQ(cursor.Remaining(), 8u + 64u);
}

// One refusal case: a label for failure messages, the input bytes and the result the loader must
// return.
struct BadFile {
    const char* what;
    std::string bytes;
    Result expected;
};

TEST(D3dxXFile, RefusesBadFilesWithAReason) {
    const BadFile cases[] = {
        {"no header", "Frame {}", Result::kInvalidData},
        {"compressed", "xof 0302tzip0032 ....", Result::kUnsupported},
        {"binary compressed", "xof 0302bzip0032 ....", Result::kUnsupported},
        {"64-bit floats", "xof 0302txt 0064 Header {1;0;1;}", Result::kUnsupported},
        {"unknown template", TextX("Thing { }"), Result::kNotFound},
        {"unresolved reference", TextX("Frame { { Missing } }"), Result::kNotFound},
        {"unclosed object", TextX("Frame A { Frame B { }"), Result::kInvalidData},
        {"string where a number goes", TextX("Header { \"1\"; 0; 1; }"), Result::kInvalidData},
        {"float where an integer goes", TextX("Header { 1.5; 0; 1; }"), Result::kInvalidData},
        {"unterminated string", TextX("TextureFilename { \"abc }"), Result::kInvalidData},
        {"child of a closed template", TextX("Header { 1; 0; 1; Frame { } }"), Result::kInvalidData},
        {"child outside the restriction", TextX("AnimationSet { Frame { } }"), Result::kInvalidData},
        {"array size names no member", TextX("template T { array DWORD a[n]; }"), Result::kInvalidData},
        {"mesh shorter than its counts", TextX("Mesh { 3; 0;0;0;; }"), Result::kInvalidData},
        {"binary truncated list", "xof 0302bin 0032\x01\x00\x04\x00\x00\x00Mesh\x0a\x00\x06\x00\xff\xff\xff\x7f",
         Result::kInvalidData},
    };
    // Each case gets a new document; a refusal must return the expected code, give a non-empty
    // reason and add no top-level objects.
    for (const BadFile& c : cases) {
        XDocument document;
        std::string why;
        EXPECT_EQ(Load(c.bytes, &document, &why), c.expected) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_TRUE(document.TopLevel().empty()) << c.what;
    }
}

TEST(D3dxXFile, DeepNestingIsRefusedNotOverflowed) {
    std::string text = "xof 0302txt 0032\n";
    // Ten thousand unclosed Frames must hit a nesting limit and return kInvalidData instead of
    // exhausting the stack.
    for (int i = 0; i < 10000; ++i) text += "Frame {";
    XDocument document;
    EXPECT_EQ(Load(text, &document), Result::kInvalidData);
    // A template whose member is of its own type would expand without end; the loader must refuse
    // it.
    std::string recursive = TextX("template Loop { Loop inner; } Loop { }");
    EXPECT_EQ(Load(recursive, &document), Result::kInvalidData);
}

// Objects of the standard templates no caller reads are still read (and then skipped).
TEST(D3dxXFile, OtherStandardTemplatesAreKnown) {
    std::string text = TextX(R"(
        RightHanded { 0; }
        Quaternion { 1.0; 0.0; 0.0; 0.0; }
        PropertyBag { StringProperty { "key"; "value"; } }
        ExternalVisual { 1; 2; 3; 1, 2, 3, 4, 5, 6, 7, 8;; Url { 1; "u"; } }
        Material M { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; MaterialWrap { 1; 0; } }
        Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0, 1, 2;; MeshFaceWraps { 1; 1; 0;; } })");
    XDocument document;
    std::string why;
    ASSERT_EQ(Load(text, &document, &why), Result::kOk) << why;
    // All six objects load even though no test reads most of them back.
    ASSERT_EQ(document.TopLevel().size(), 6u);
    EXPECT_EQ(document.TopLevel()[3]->Data().size(), 16u);  // Guid: 4 + 2 + 2 + 8
    // A nested object of a standard template keeps its name as spelled in the template.
    EXPECT_EQ(document.TopLevel()[5]->Children()[0].object->TemplateName(), "MeshFaceWraps");
}

// A huge array count of a wide template, with the rest of the file mostly blank: the reader
// must not reserve memory for elements the input cannot hold.
TEST(D3dxXFile, HugeCountOfAWideTemplateReservesNoMoreThanTheInputHolds) {
    std::string wide = "template Wide {";
    for (int i = 0; i < 100000; ++i) wide += " DWORD m" + std::to_string(i) + ";";
    // Each Wide element is 100000 DWORDs, 400000 bytes, so a count of 4000000000 would ask for
    // about 1.6e15 bytes.
    wide += " }\ntemplate Holder { DWORD n; array Wide items[n]; }\nHolder { 4000000000; 1; }\n";
    // About one MiB of trailing blanks makes the input large without providing any element data.
    std::string text = TextX(wide) + std::string(1 << 20, ' ');
    XDocument document;
    std::string why;
    EXPECT_EQ(Load(text, &document, &why), Result::kInvalidData);
    EXPECT_FALSE(why.empty());
}

TEST(D3dxXFile, EveryTruncationOfAValidFileFailsCleanly) {
    std::string text = TextX(d3dx_test::CubeMesh(d3dx_test::kCubeNormals));
    BinaryX x;
    // The same small mesh as above in binary form, a second file to cut.
    x.Name("Mesh").Open().Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Integers({1, 3, 0, 1, 2}).Close();
    for (const std::string& full : {text, x.Bytes()}) {
        XDocument document;
        // Each full file must load first, so any later failure is due only to the cut.
        ASSERT_EQ(Load(full, &document), Result::kOk);
        // Cuts at every length from 0 up to one byte short of the whole file.
        for (size_t n = 0; n + 1 < full.size(); ++n) {
            // Only a cut before the first object or inside trailing blanks still reads.
            if (Load(full.substr(0, n), &document) == Result::kOk) {
                // A cut that still loads is only allowed when nothing was read or everything from
                // the cut on is spaces and newlines.
                EXPECT_TRUE(document.TopLevel().empty() || full.find_first_not_of(" \n", n) == std::string::npos)
                    << "cut at " << n;
            }
        }
    }
}

}  // namespace
