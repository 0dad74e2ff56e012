/*
 * Checks address syntax, text between delimiters, the list of local addresses and the test for
 * local addresses. The first two are pure functions driven by tables. The others depend on the
 * machine, so their expectations are built at run time from Qt's interface list. A test that needs
 * a certain kind of address skips itself when the machine has none.
 */
#include "common/NetworkHelpers.h"
#include "common/StringHelpers.h"

#include <QNetworkInterface>
#include <gtest/gtest.h>

namespace {

struct SyntaxCase
{
    // Given to all three checks, so each row also shows how the combined answer relates to the two
    // protocols.
    const char* text;
    bool withPort;
    bool ip4;
    bool ip6;
    bool ip;
};

void PrintTo(const SyntaxCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"' << (c.withPort ? " with port" : "");
}

class AddressSyntax : public testing::TestWithParam<SyntaxCase>
{
};

TEST_P(AddressSyntax, isCheckedPerProtocol)
{
    const SyntaxCase& c = GetParam();
    EXPECT_EQ(IsValidIP4(c.text, c.withPort), c.ip4);
    EXPECT_EQ(IsValidIP6(c.text, c.withPort), c.ip6);
    EXPECT_EQ(IsValidIP(c.text, c.withPort), c.ip);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressSyntax,
    testing::Values(
        // text, port flag, then the answers of IsValidIP4, IsValidIP6 and IsValidIP
        SyntaxCase { "192.168.1.10", false, true, false, true },
        SyntaxCase { "255.255.255.255", false, true, false, true },
        SyntaxCase { "0.0.0.0", false, true, false, true },
        SyntaxCase { "300.1.2.3", false, false, false, false }, // octets end at 255
        SyntaxCase { "1.2.3.256", false, false, false, false },
        SyntaxCase { "1.2.3.99999999999999999999", false, false, false, false },
        SyntaxCase { "1.2.3", false, false, false, false },
        SyntaxCase { "1.2.3.4.5", false, false, false, false },
        SyntaxCase { "1.2.3.-4", false, false, false, false },
        SyntaxCase { "1.2.3.4:80", false, false, false, false },
        SyntaxCase { "192.168.1.10:8080", true, true, false, true },
        SyntaxCase { "192.168.1.10:0", true, false, false, false },
        SyntaxCase { "192.168.1.10", true, false, false, false },
        SyntaxCase { "10.0.0.1:80", true, true, false, true },
        SyntaxCase { "fe80::1", false, false, true, true },
        SyntaxCase { "::", false, false, true, true },
        SyntaxCase { "abcde::1", false, false, true, true },
        SyntaxCase { "1:2:3:4:5:6:7:8", false, false, true, true },
        SyntaxCase { "1:2:3:4:5:6:7:8:9", false, false, false, false },
        SyntaxCase { "g::1", false, false, false, false },
        SyntaxCase { "cafe", false, false, false, false }, // a host name
        SyntaxCase { "BEEF", false, false, false, false },
        SyntaxCase { "[cafe]:80", true, false, false, false },
        SyntaxCase { "[fe80::1]:5000", true, false, true, true },
        SyntaxCase { "fe80::1:5000", true, false, false, false },
        SyntaxCase { "[fe80::1]:0", true, false, false, false },
        SyntaxCase { "", false, false, false, false },
        SyntaxCase { "", true, false, false, false }));

struct BetweenCase
{
    const char* text;
    const char* open;
    const char* close;
    QStringList expected;
};

void PrintTo(const BetweenCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" " << c.open << c.close;
}

class StringsBetween : public testing::TestWithParam<BetweenCase>
{
};

TEST_P(StringsBetween, appendsEveryClosedPair)
{
    // The first entry must survive, as matches are appended to the caller's list.
    QStringList found { "kept" };
    GetStringsBetweenCharacters(GetParam().text, GetParam().open, GetParam().close, found);
    EXPECT_EQ(found, QStringList { "kept" } + GetParam().expected);
}

// In "a[b]c[d" the second bracket never closes, so only "b" is found. An empty pair gives an empty
// string, and in "[a[b]" the text starts after the first opening. An empty delimiter finds
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StringsBetween,
    testing::Values(BetweenCase { "a[b]c[d", "[", "]", { "b" } },
        BetweenCase { "[x][][y]", "[", "]", { "x", "", "y" } },
        BetweenCase { "<<a>>b<<c>>", "<<", ">>", { "a", "c" } },
        BetweenCase { "[a[b]", "[", "]", { "a[b" } }, BetweenCase { "a]b[", "[", "]", {} },
        BetweenCase { "[a]", "", "]", {} }, BetweenCase { "[a]", "[", "", {} }));

// Qt's interface list is the reference here: what is under test is the filtering.
QList<QHostAddress> DeviceAddresses()
{
    return QNetworkInterface::allAddresses();
}

TEST(LocalIPs, flagsDropTheirProtocolAndOnlyIPv4Loopback)
{
    QStringList ipv4, ipv6;
    for (const QHostAddress& a : DeviceAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            ipv4.append(a.toString());
        else if (a.protocol() == QAbstractSocket::IPv6Protocol)
            ipv6.append(a.toString());
    }
    // Without this address in the list, the loopback flag would have nothing to remove and the
    // checks below would prove nothing.
    ASSERT_TRUE(ipv4.contains("127.0.0.1"));
    QStringList ipv4NoLoopback = ipv4;
    ipv4NoLoopback.removeAll("127.0.0.1");

    // The flags drop IPv4, IPv6 and the IPv4 loopback address, in that order. Comparing lists also
    // checks that the order of the interfaces is kept.
    EXPECT_EQ(GetLocalIPs(false, true, true), ipv4NoLoopback);
    EXPECT_EQ(GetLocalIPs(false, true, false), ipv4);
    EXPECT_EQ(GetLocalIPs(true, false, false), ipv6);
    EXPECT_EQ(GetLocalIPs(true, false, true), ipv6); // ::1 stays
    EXPECT_TRUE(GetLocalIPs(true, true, false).isEmpty());
    // Only the count is compared, because the two protocols were collected separately and their
    // common order is lost.
    const QStringList all = GetLocalIPs(false, false, false);
    EXPECT_EQ(all.size(), ipv4.size() + ipv6.size());
}

struct LocalityCase
{
    const char* address;
    // The bits in which an IPv4 address must agree with one of the device's own; 0xFFFFFFFF asks
    // for the very same address.
    quint32 mask;
    bool expected;
};

void PrintTo(const LocalityCase& c, std::ostream* os)
{
    *os << c.address << " mask " << std::hex << c.mask;
}

class Locality : public testing::TestWithParam<LocalityCase>
{
};

TEST_P(Locality, byPrefixOrLocalhost)
{
    EXPECT_EQ(IsIpAddressLocal(QString(GetParam().address), GetParam().mask), GetParam().expected);
}

// With the full mask, the first rows are local by their address range or as loopback, whatever the
// device's own addresses are. Text that is no address stays false even under the empty mask.
INSTANTIATE_TEST_SUITE_P(Cases, Locality,
    testing::Values(LocalityCase { "10.1.2.3", 0xFFFFFFFF, true },
        LocalityCase { "127.0.0.2", 0xFFFFFFFF, true }, LocalityCase { "::1", 0xFFFFFFFF, true },
        LocalityCase { "fec0::5", 0xFFFFFFFF, true }, // site-local
        LocalityCase { "fd12:3456::1", 0xFFFFFFFF, true }, // unique-local
        LocalityCase { "203.0.113.7", 0xFFFFFFFF, false },
        LocalityCase { "203.0.113.7", 0, true }, // an empty mask matches every IPv4 address
        LocalityCase { "2001:db8::7", 0, false }, // the mask is for IPv4 only
        LocalityCase { "not an address", 0, false }));

TEST(Locality, matchesTheDeviceAddressesUnderTheMask)
{
    QHostAddress own;
    for (const QHostAddress& a : DeviceAddresses()) {
        const quint32 firstOctet = a.toIPv4Address() >> 24;
        // Addresses in 10/8 and 127/8 are skipped because they count as local under any mask, so
        // the EXPECT_FALSE checks below could not hold for them.
        if (a.protocol() == QAbstractSocket::IPv4Protocol && firstOctet != 10
            && firstOctet != 127) {
            own = a;
            break;
        }
    }
    // Stays null if the loop found no match.
    if (own.isNull())
        GTEST_SKIP() << "no IPv4 address outside 10/8 and 127/8 on this machine";
    const quint32 value = own.toIPv4Address();
    EXPECT_TRUE(IsIpAddressLocal(own, 0xFFFFFFFF));
    EXPECT_TRUE(IsIpAddressLocal(QHostAddress(value ^ 0x000000FF), 0xFFFFFF00));
    EXPECT_FALSE(IsIpAddressLocal(QHostAddress(value ^ 0x000000FF), 0xFFFFFFFF));
    EXPECT_TRUE(IsIpAddressLocal(QHostAddress(value ^ 0x00FF0000), 0xFF000000));
    EXPECT_FALSE(IsIpAddressLocal(QHostAddress(value ^ 0x00FF0000), 0xFFFF0000));
}

} // namespace
