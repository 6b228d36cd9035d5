// Removing keys and applications from the profile's text: exactly the named
// entries go, wherever their application's headers stand, and every other
// application's entries and every line that did not parse stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prf/profile_document.h"

namespace tavro::prf {
namespace {

struct Removal {
  const char* app;
  const char* key;  // null: the whole application
};

struct RemovalCase {
  const char* name;
  const char* text;
  std::vector<Removal> removals;
  const char* expected;
};

TEST(ProfileDocument, RemovalsTakeExactlyTheNamedEntries) {
  const RemovalCase cases[] = {
      {"a key, then an application, with the same key elsewhere",
       "[A]\nK=1\n[B]\nA=x\nK=keep\n[C]\nc=1\n[D]\nC=y\nK=keep2\n",
       {{"A", "K"}, {"C", nullptr}},
       "[A]\n[B]\nA=x\nK=keep\n[D]\nC=y\nK=keep2\n"},
      {"a key under each of two headers of its application",
       "[A]\nK=1\n[B]\nK=b\n[A]\nK=2\nL=3\n",
       {{"A", "K"}},
       "[A]\n[B]\nK=b\n[A]\nL=3\n"},
      {"an application under two headers, one with a line that did not parse",
       "[A]\nK=1\n\n[B]\nK=b\n[A]\nnot an entry\nK=2\n[E]\nA=e\n",
       {{"A", nullptr}},
       "[B]\nK=b\n[A]\nnot an entry\n[E]\nA=e\n"},
      {"entries named like the application, and a broken header",
       "[A]\nA=1\n[Broken\nK=orphan\n[B]\nA=b\n",
       {{"A", "A"}, {"B", "K"}},
       "[A]\n[Broken\nK=orphan\n[B]\nA=b\n"},
      {"a key that is not there",
       "[A]\nK=1\n[B]\nK=2\n",
       {{"A", "missing"}, {"Z", nullptr}},
       "[A]\nK=1\n[B]\nK=2\n"},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileDocument doc = ProfileDocument::Parse(c.text);
    for (const Removal& r : c.removals) {
      if (r.key) {
        doc.remove(r.app, r.key);
      } else {
        doc.removeApplication(r.app);
      }
    }
    EXPECT_EQ(doc.text(), c.expected);
    // What the document holds reads the same as its text does.
    ProfileDocument reread = ProfileDocument::Parse(doc.text());
    for (const char* app : {"A", "B", "C", "D", "E"})
      for (const char* key : {"A", "C", "K", "L"}) EXPECT_EQ(doc.find(app, key), reread.find(app, key)) << app << "/" << key;
  }
}

}  // namespace
}  // namespace tavro::prf
