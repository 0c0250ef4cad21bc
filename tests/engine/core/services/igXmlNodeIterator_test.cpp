/*
 * Tests XML nodes, documents and the two node iterators. Trees are built from short texts, with
 * each name standing for one node, and a walk is compared as a list of names ending in "-" for
 * null. The in-order cases set the iterator's current, previous and sentinel nodes directly, so a
 * walk can begin in the middle of a tree. Damaged trees must end a walk rather than loop it.
 */
#include "engine/core/services/igXmlNodeIterator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igXml.h"
#include "engine/core/services/igXmlAttribute.h"
#include "engine/core/services/igXmlAttributeSet.h"
#include "engine/core/services/igXmlInOrderNodeIterator.h"
#include "engine/core/services/igXmlNode.h"
#include "engine/core/services/igXmlNodeList.h"
#include "engine/core/services/igXmlSequenceIterator.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Builds named nodes and iterators for the tests. The base fixture holds the references to what
// make() creates, while `nodes_` just finds nodes by name.
class XmlTest : public ObjectListTestBase {
 protected:
  void SetUp() override {
    // Registration makes objects that live on: before the count starts.
    igStartObjectListModel();
    igXml::registerClass();
    igXmlInOrderNodeIterator::registerClass();
    igXmlSequenceIterator::registerClass();
    ObjectListTestBase::SetUp();
  }
  void TearDown() override {
    // Trees that list a node twice or hold each other are taken apart first.
    for (auto& [name, node] : nodes_) node->_children->clear();
    nodes_.clear();
    ObjectListTestBase::TearDown();
  }

 public:
  // The builders are public for the table's build functions.
  igXmlNode* node(const std::string& name) {
    // Answers the same node for the same name until `nodes_` is cleared. The slot is a reference
    // into the map, so filling it also registers the new node.
    igXmlNode*& slot = nodes_[name];
    if (!slot) {
      slot = make<igXmlNode>();
      slot->_name.adopt(igInternShared(name.c_str()));
    }
    return slot;
  }
  // Lists the child under the parent and names the parent in the child.
  void adopt(igXmlNode* parent, igXmlNode* child) {
    parent->_children->append(child);
    child->_parent = parent;
  }
  // A tree from a text such as "R(A(C,D),B)"; answers its root.
  igXmlNode* tree(const std::string& text) {
    std::size_t at = 0;
    return parseNode(text, at, nullptr);
  }
  // Reads one name and its bracketed children by recursion, moving the shared position `at`
  // forward. For "R(A,B)" it makes R, steps over "(", reads A, steps over "," and reads B, then
  // steps over ")". The text is expected to be well formed.
  igXmlNode* parseNode(const std::string& text, std::size_t& at, igXmlNode* parent) {
    std::string name;
    while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) name += text[at++];
    igXmlNode* made = node(name);
    if (parent) adopt(parent, made);
    if (at < text.size() && text[at] == '(') {
      do {
        // Steps over "(" in the first round and over "," in later ones.
        ++at;
        parseNode(text, at, made);
      } while (at < text.size() && text[at] == ',');
      ++at;  // ")"
    }
    return made;
  }
  static const char* nameOf(igXmlNode* node) { return node ? node->_name.getString() : "-"; }

  igXmlInOrderNodeIterator* inOrder(igXmlNode* current, igXmlNode* previous, igXmlNode* sentinel) {
    auto* iterator = make<igXmlInOrderNodeIterator>();
    for (auto [field, value] : {std::pair{&iterator->_current, current}, std::pair{&iterator->_previous, previous},
                                std::pair{&iterator->_sentinel, sentinel}}) {
      // The fields are written directly, so the reference that the iterator holds on each node has
      // to be added by hand. Null is allowed.
      igObject::addRefIfSet(value);
      *field = value;
    }
    return iterator;
  }
  // The names next() answers, "-" for null, until null or `limit` calls.
  static std::vector<std::string> walk(igXmlNodeIterator* iterator, int limit = 100) {
    // The limit keeps a walk that never answers null from hanging the test; its list then lacks
    // the closing "-" and fails the comparison.
    std::vector<std::string> names;
    for (int i = 0; i < limit; ++i) {
      igXmlNode* node = iterator->next();
      names.push_back(nameOf(node));
      if (!node) break;
    }
    return names;
  }

  // Borrowed pointers: clearing the map forgets names but releases no node.
  std::map<std::string, igXmlNode*> nodes_;
};

using Names = std::vector<std::string>;

TEST_F(XmlTest, NodesAndDocumentsAreMadeWithTheirLists) {
  auto* document = make<igXml>();
  ASSERT_NE(document->_root, nullptr);
  // The strings start as null, not as empty text.
  EXPECT_EQ(document->_deviceID.getString(), nullptr);
  EXPECT_EQ(document->_filename.getString(), nullptr);
  igXmlNode* root = document->_root;
  ASSERT_NE(root->_attributes, nullptr);
  ASSERT_NE(root->_children, nullptr);
  EXPECT_EQ(root->_parent, nullptr);
  EXPECT_EQ(root->_name.getString(), nullptr);
  EXPECT_EQ(root->_attributes->getElementMeta(), igXmlAttribute::_Meta);
  EXPECT_EQ(root->_children->getElementMeta(), igXmlNode::_Meta);
  // Unlike igThread, this abstract class has no concrete class that is made in its place.
  EXPECT_EQ(igMetaObject::createInstance(igXmlNodeIterator::_Meta, pool_->get()), nullptr) << "abstract";
}

// The parent is not counted, so that parent and child do not keep each
// other alive; a deep copy leaves the copy's parent unset, a shallow one
// shares it.
TEST_F(XmlTest, TheParentLinkIsNotCountedAndNotCopiedDeeply) {
  igXmlNode* root = tree("R(A(C))");
  igXmlNode* a = node("A");
  // A names R as its parent, yet R has just the test's reference.
  EXPECT_EQ(root->getRefCount(), 1);
  EXPECT_EQ(a->getRefCount(), 2) << "the test's and the parent's list";
  // The last argument chooses the depth: 1 copies the children too, 0 shares the links.
  auto* deep = static_cast<igXmlNode*>(a->createCopyInPool(pool_->get(), 1));
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->_parent, nullptr);
  ASSERT_EQ(deep->_children->getCount(), 1);
  EXPECT_NE(deep->_children->get(0), node("C")) << "children are copied";
  deep->release();
  auto* shallow = static_cast<igXmlNode*>(a->createCopyInPool(pool_->get(), 0));
  ASSERT_NE(shallow, nullptr);
  EXPECT_EQ(shallow->_parent, root);
  EXPECT_EQ(root->getRefCount(), 1);
  shallow->release();
}

// In the first case the walk goes down from R to A and C, returns to A before D, returns to A
// again, then to R before and after B. A node with n children is therefore met again after each of
// them.
TEST_F(XmlTest, TheInOrderWalkArrivesAtEachNodeFromAboveAndBelow) {
  struct Case {
    const char* tree;
    const char* start;
    const char* previous;  // "" for none
    const char* sentinel;  // "" for none
    Names expected;
  };
  const Case cases[] = {
      {"R(A(C,D),B)", "R", "", "", {"A", "C", "A", "D", "A", "R", "B", "R", "-"}},
      {"R", "R", "", "", {"-"}},
      {"R(A,B,C)", "R", "", "", {"A", "R", "B", "R", "C", "R", "-"}},
      // Only A's part of the tree, up to the sentinel.
      {"R(A(C,D),B)", "A", "R", "R", {"C", "A", "D", "A", "R", "-"}},
      // Standing on the sentinel: nothing.
      {"R(A,B)", "A", "R", "A", {"-"}},
      // A leaf reached from its parent goes back to its parent.
      {"R(A(C),B)", "C", "A", "", {"A", "R", "B", "R", "-"}},
      // Back from a child other than the last: the next child.
      {"R(A,B,C)", "R", "B", "", {"C", "R", "-"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.tree) + " from " + test.start);
    // Forgets the last case's names, so that "R" or "A" gives a fresh node without old links.
    nodes_.clear();
    tree(test.tree);
    auto pick = [&](const char* name) { return *name ? node(name) : nullptr; };
    igXmlInOrderNodeIterator* iterator = inOrder(node(test.start), pick(test.previous), pick(test.sentinel));
    // An iterator is valid at the start even on a lone root, whose first next() already answers
    // null; standing on the sentinel makes it invalid at once.
    EXPECT_EQ(iterator->isValid(), std::string(test.start) != test.sentinel);
    EXPECT_EQ(walk(iterator), test.expected);
    EXPECT_FALSE(iterator->isValid());
    EXPECT_FALSE(iterator->hasNext());
    EXPECT_EQ(iterator->next(), nullptr);
    // The next round forgets these nodes, and TearDown() reaches just those still in `nodes_`, so
    // the lists are emptied here.
    for (auto& [name, made] : nodes_) made->_children->clear();
  }
}

// Links that disagree with the child lists, or that loop, end the walk
// instead of sending it round for ever.
TEST_F(XmlTest, TheInOrderWalkEndsWhereLinksDisagree) {
  struct Case {
    const char* name;
    // Lambdas without captures fit this plain function pointer, which is why the fixture is passed
    // in.
    void (*build)(XmlTest& test);
    const char* start;
    const char* previous;
    Names expected;
  };
  const Case cases[] = {
      {"a child names another parent",
       [](XmlTest& t) {
         // R still lists A, but A points to B, so the step down from R is not taken.
         t.tree("R(A,B)");
         t.node("A")->_parent = t.node("B");
       },
       "R",
       "",
       {"-"}},
      {"a parent does not list the leaf",
       [](XmlTest& t) {
         // X is made here by name and has no children, so C's parent does not list it.
         t.tree("R(A(C))");
         t.node("C")->_parent = t.node("X");
       },
       "C",
       "A",
       {"-"}},
      {"a climb reaches a parent that dropped the node",
       [](XmlTest& t) {
         t.tree("R(A(C),B)");
         // The climb from C to A still works; the next one fails because R no longer lists A. The
         // test's own reference keeps A alive.
         t.node("R")->_children->remove(t.node("A"));
       },
       "C",
       "A",
       {"A", "-"}},
      {"the previous node is no child",
       [](XmlTest& t) {
         t.tree("R(A,B)");
         t.tree("X");
       },
       "R",
       "X",
       {"-"}},
      {"a node is its own child",
       [](XmlTest& t) {
         t.tree("R(A)");
         // append() leaves the parent link alone: A lists itself while its parent is still R. The
         // walk reaches A once and stops.
         t.node("A")->_children->append(t.node("A"));
       },
       "R",
       "",
       {"A", "-"}},
      {"two nodes are each other's parent",
       [](XmlTest& t) {
         // Each node is both parent and child of the other, so links and lists agree and the ring
         // itself must be noticed.
         t.adopt(t.node("A"), t.node("B"));
         t.adopt(t.node("B"), t.node("A"));
       },
       "A",
       "B",
       {"-"}},
      {"a child is listed twice",
       [](XmlTest& t) {
         t.tree("R(A,B)");
         // R now lists A, B, A. Coming back from A, its place in the list is ambiguous, and the
         // walk ends without reaching B.
         t.node("R")->_children->append(t.node("A"));
       },
       "R",
       "",
       {"A", "R", "-"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    nodes_.clear();
    test.build(*this);
    igXmlInOrderNodeIterator* iterator =
        inOrder(node(test.start), *test.previous ? node(test.previous) : nullptr, nullptr);
    EXPECT_EQ(walk(iterator), test.expected);
    EXPECT_FALSE(iterator->isValid());
    EXPECT_EQ(iterator->next(), nullptr);
    for (auto& [name, made] : nodes_) made->_children->clear();
  }
}

TEST_F(XmlTest, TheInOrderIteratorReplacesItsCurrentNodeInItsParent) {
  igXmlNode* root = tree("R(A,B)");
  igXmlInOrderNodeIterator* iterator = inOrder(root, nullptr, nullptr);
  // The node E made here is the same one used for the successful replacement below.
  EXPECT_EQ(iterator->replaceCurrent(node("E")), 0) << "the root has no parent";
  ASSERT_EQ(iterator->next(), node("A"));
  igXmlNode* a = node("A");
  const int aCount = a->getRefCount();
  igXmlNode* e = node("E");
  EXPECT_EQ(iterator->replaceCurrent(e), 1);
  // The replacement takes over A's position, index 0, rather than being appended.
  EXPECT_EQ(root->_children->get(0), e);
  EXPECT_EQ(a->_parent, nullptr);
  EXPECT_EQ(a->getRefCount(), aCount - 2) << "dropped by the list and the iterator";
  EXPECT_EQ(iterator->_current, e);
  // A node its parent does not list cannot be replaced.
  node("F")->_parent = root;
  // F names R as its parent, but R's list lacks it, so there is no slot to replace.
  auto* stray = inOrder(node("F"), root, nullptr);
  EXPECT_EQ(stray->replaceCurrent(node("G")), 0);
}

// `_current` is the index of the element that next() will answer, not of the one it answered last.
// After next() gives A the index is 1, so replaceCurrent() puts C in B's place and the following
// next() answers C.
TEST_F(XmlTest, TheSequenceIteratorWalksItsListOnce) {
  auto* iterator = make<igXmlSequenceIterator>();
  ASSERT_NE(iterator->_sequence, nullptr);
  EXPECT_FALSE(iterator->isValid());
  EXPECT_EQ(iterator->next(), nullptr) << "an empty list";
  iterator->_sequence->append(node("A"));
  iterator->_sequence->append(node("B"));
  EXPECT_TRUE(iterator->hasNext());
  EXPECT_EQ(iterator->next(), node("A"));
  EXPECT_TRUE(iterator->isValid());
  EXPECT_EQ(iterator->replaceCurrent(node("C")), 1);
  EXPECT_EQ(iterator->_sequence->get(1), node("C")) << "the element at `_current`";
  EXPECT_EQ(iterator->next(), node("C"));
  EXPECT_FALSE(iterator->isValid());
  EXPECT_EQ(iterator->next(), nullptr);
  EXPECT_EQ(iterator->replaceCurrent(node("D")), 0);
  // An index outside the list reads nothing.
  for (int outside : {-1, 5}) {
    // The list has two elements, so -1 lies before it and 5 behind it; both must be refused
    // without touching the list.
    iterator->_current = outside;
    EXPECT_FALSE(iterator->isValid());
    EXPECT_EQ(iterator->next(), nullptr);
    EXPECT_EQ(iterator->replaceCurrent(node("D")), 0);
  }
}

}  // namespace
}  // namespace Gap::Core::testing
