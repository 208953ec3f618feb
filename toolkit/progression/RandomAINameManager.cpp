/*
 * Copies the built-in names into a list, shuffles that list once in Init, and then walks it with
 * an index that wraps at the end. Repeats come only from the table's duplicates or from starting a
 * new pass, because nothing is drawn at random per call. The index is kept in memory alone, so
 * each new manager starts again at the front of its list.
 */
#include "toolkit/progression/RandomAINameManager.h"

#include "toolkit/motion/UtilHelper.h"

namespace {

// Kept exactly as written: "Jordan", "ひなた" and "王秀兰" appear twice and "李军 " ends in a space.
const char* const BUILT_IN_NAMES[] = {
    // English given names (62)
    "Aiden", "Alex", "Alexander", "Andrew", "Angel", "Anthony", "Austin", "Benjamin", "Brandon", "Brayden",
    "Caden", "Caleb", "Cameron", "Carter", "Christian", "Chris", "Connor", "Daniel", "David", "Dylan",
    "Elijah", "Ethan", "Evan", "Gabriel", "Gavin", "Hunter", "Isaac", "Isaiah", "Jamie", "Jack", "Jackson",
    "Jacob", "James", "Jayden", "John", "Johnny", "Jordan", "Joseph", "Joshua", "Justin", "Landon", "Leo",
    "Liam", "Logan", "Lucas", "Luke", "Mason", "Matthew", "Michael", "Nathan", "Nicholas", "Noah", "Owen",
    "Raphael", "Ryan", "Samuel", "Sean", "Tarak", "Tom", "Tyler", "Will", "Zach",
    // Chinese names (20)
    "张伟", "王伟", "李伟", "刘伟", "李强", "王磊", "李军 ", "王勇", "张勇", "李杰", "张磊", "王强", "王军", "张杰", "张涛", "王涛", "李明",
    "王超", "李勇", "刘杰",
    // Japanese names (11)
    "はると", "りく", "はる", "ひなた", "かいと", "あさひ", "そら", "れお", "ゆうと", "とうま", "いつき",
    // Korean names (10)
    "민준", "지훈", "현우", "준서", "우진", "건우", "예준", "현준", "도현", "동현",
    // Nicknames (24)
    "Baller", "Bird", "Blade", "Boomer", "Boss", "Buster", "Buzz", "Crusher", "Doc", "Frog", "Frosty",
    "Ghost", "Ice", "Outlaw", "Pants", "Phantom", "Playa", "Red", "Rob", "Rubble", "Spike", "Subzero",
    "Viper", "Wiz",
    // English given names (61)
    "Abigail", "Addison", "Allison", "Alyssa", "Amelia", "Anna", "Arianna", "Ashley", "Aubrey", "Ava",
    "Avery", "Bella", "Brianna", "Brooklyn", "Charlotte", "Chloe", "Liz", "Ella", "Eva", "Emily", "Emma",
    "Evelyn", "Gabriella", "Grace", "Hailey", "Hannah", "Isabella", "Jasmine", "Jordan", "Julia", "Juliet",
    "Kaitlyn", "Kath", "Kayla", "Kaylee", "Kylie", "Lauren", "Layla", "Leah", "Lillian", "Lily", "Mackenzie",
    "Madeline", "Madison", "Maya", "Megan", "Mia", "Morgan", "Natalie", "Olivia", "Rachel", "Riley",
    "Samantha", "Sara", "Sarah", "Savannah", "Sofia", "Sydney", "Taylor", "Victoria", "Zoe",
    // Chinese names (20)
    "王芳", "王秀英", "李秀英", "李娜", "张秀英", "张敏", "李静", "张丽", "王静", "王丽", "张静", "李敏", "王敏", "刘洋", "李娟", "张艳", "李艳",
    "王娟", "王秀兰", "王秀兰",
    // Japanese names (11)
    "はな", "ひまり", "あかり", "いちか", "さら", "ゆい", "あおい", "にこ", "ひなた", "かんな", "さな",
    // Korean names (10)
    "서연", "민서", "지민", "서현", "서윤", "예은", "하은", "지우", "수빈", "윤서",
    // Nicknames (24)
    "Blaze", "Blueberry", "Bonbon", "Butterfly", "Claws", "Crystal", "Daisy", "Firefly", "Kat", "Lucky",
    "Luna", "Missy", "Moonstone", "Peach", "Queen", "Radar", "Sam", "Shadow", "Snowflake", "Sphinx", "Sugar",
    "Trinity", "Twister", "Venus",
};

}  // namespace

// The strings are copied, so shuffling rearranges this object's list and leaves the table as
// written. The list's size is fixed from here on: Init only swaps entries and NameList gives
// read-only access.
RandomAINameManager::RandomAINameManager() : m_nameList(std::begin(BUILT_IN_NAMES), std::end(BUILT_IN_NAMES)) {}

// This also reseeds the shared random generator, which affects whatever draws from it next. The
// seed has 1000 possible values, so the stored order can turn into at most 1000 different orders.
// No entry keeps its stored position, so "Aiden", first in the table, is not the first name handed
// out after this.
void RandomAINameManager::Init() { UtilHelper::Shuffle(m_nameList); }

std::string RandomAINameManager::GetRandomName() {
    // Relies on the list not being empty, which the built-in table ensures. Before Init has run,
    // names come in stored order, starting with "Aiden".
    std::string name = m_nameList[m_currentIndex];
    // Wraps after the last of the 253 entries: index 252 gives 253 % 253 = 0, so the 254th call
    // returns the same name as the first. There is no new shuffle between passes.
    m_currentIndex = (m_currentIndex + 1) % static_cast<int>(m_nameList.size());
    return name;
}
