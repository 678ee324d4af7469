// The texts of the aphorisms, in the order the rotation indexes them; row 0 always opens a round.
#include "forms/Smira1Quotes.h"

// Line breaks fall between phrases: the panel centres every line on its own.
const std::array<std::string_view, 53> Quotes = {
    "S úsměvem jde\r"
    "všechno líp !",

    "Co Vám chutná,\r"
    "je buď drahé,\r"
    "nemravné, nebo\r"
    "se po tom tloustne.",

    "Nebijte počítače,\r"
    "dělají přesně to,\r"
    "co jste jim řekli.",

    "Klidně užívejte\r"
    "života, stejně\r"
    "z něj živí\r"
    "nevyváznete.",

    "Kdo hledá\r"
    "brýle, musí je\r"
    "nejdřív najít\r"
    "bez brýlí.",

    "Svět patří\r"
    "odvážným. Opatrní\r"
    "ho po nich zdědí.",

    "Nejkrásnější\r"
    "křivkou ženy je\r"
    "úsměv. Vše narovná.",

    "Je lepší milovat\r"
    "než mít pravdu.\r"
    "Hlavně v manželství.",

    "Když najdete v\r"
    "životě cestu bez\r"
    "překážek, vede\r"
    "nejspíš z kopce.",

    "Láska je to,\r"
    "kvůli čemu sníte\r"
    "připálenou večeři\r"
    "a ještě si přidáte.",

    "Udělat něco\r"
    "rychle? Požádejte\r"
    "člověka, který\r"
    "nemá čas.",

    "Chyby dělají\r"
    "jen ti, kdo pracují.\r"
    "Já jsem bez chyby.",

    "Přítel - někdo,\r"
    "kdo tě zná,\r"
    "a stejně ti pomůže\r"
    "se stěhováním.",

    "Kde všechno\r"
    "selhalo, zbývá návod.",

    "Lenoch\r"
    "není líný. Jen si\r"
    "práce tolik váží,\r"
    "že na ni nesahá.",

    "Nauč se\r"
    "smát sám sobě\r"
    "a o zábavu nikdy\r"
    "nepřijdeš.",

    "Realita je iluze\r"
    "do první kávy.",

    "Dívky, pomozte\r"
    "nám najít cestu\r"
    "k vašemu srdci.\r"
    "Muži se na cestu\r"
    "nikdy neptají.",

    "Existuje před\r"
    "smrtí život?",

    "Bůh není mrtev.\r"
    "Nietzsche ano. – Bůh",

    "Svatby jsou\r"
    "dojemné: pláče\r"
    "nevěsta, maminka\r"
    "i tatínek nad účtem.",

    "Hospoda je\r"
    "jediný parlament,\r"
    "kde každá debata\r"
    "končí shodou:\r"
    "ještě jedno!",

    "Chlast je tvůj\r"
    "nejhorší nepřítel.\r"
    "Kdo před ním utíká,\r"
    "je zbabělec.",

    "Milujte své\r"
    "nepřátele. Nic je\r"
    "nerozčílí víc.",

    "Krása je jen\r"
    "na povrchu. Kdo chce\r"
    "hezkou slinivku?",

    "Matematika je\r"
    "krásná věda. Jen\r"
    "škoda, že se v ní\r"
    "tolik počítá.",

    "Panenství může\r"
    "člověk ztratit jen\r"
    "jednou, rozum denně.",

    "Usmívej se, lidé\r"
    "pak budou hádat,\r"
    "co máš za lubem.",

    "Aby byl člověk\r"
    "šťastný, stačí mu\r"
    "pevné zdraví\r"
    "a špatná paměť.",

    "Vzdálenosti lidi\r"
    "nerozdělují. Na to\r"
    "stačí jedna\r"
    "společná kuchyň.",

    "Žena myslí buď\r"
    "na všechno,\r"
    "nebo na to, co\r"
    "muž zapomněl.\r"
    "To je totéž.",

    "K dosažení\r"
    "úspěchu stačí dvě\r"
    "věci: nevědomost\r"
    "a sebedůvěra.",

    "Dospělý je člověk,\r"
    "který přestal růst\r"
    "do výšky a začal\r"
    "do šířky.",

    "Nenechte se\r"
    "odradit malými\r"
    "nezdary. Ty velké\r"
    "teprve přijdou.",

    "Otrok netouží po\r"
    "svobodě. Stačí mu\r"
    "prodloužený víkend.",

    "Není divu, že jsem\r"
    "chytrý. Rozum mám\r"
    "po tátovi, skoro\r"
    "nepoužitý.",

    "Nevěřte na zázraky\r"
    "– spoléhejte\r"
    "na ně.",

    "Život je pohlavně\r"
    "přenosná nemoc\r"
    "se stoprocentní\r"
    "úmrtností.",

    "Každý komplexní\r"
    "problém má jasné,\r"
    "jednoduché řešení.\r"
    "A špatné.",

    "To, že jsi katolík, ti\r"
    "svatozář nezaručí,\r"
    "stejně jako z tebe\r"
    "stání v garáži\r"
    "neudělá auto.",

    "Pamatuj, že smrt je\r"
    "jen způsob, jakým ti\r"
    "příroda naznačuje,\r"
    "že máš zpomalit.",

    "Žena inspiruje\r"
    "muže k velkým činům\r"
    "a pak mu brání\r"
    "je dokončit.",

    "Proč dělat něco\r"
    "pořádně, když to\r"
    "jde udělat\r"
    "dvakrát?",

    "Nejkrásnější ze\r"
    "všech diet je\r"
    "ta, kterou\r"
    "začnete zítra.",

    "Jsou tři druhy\r"
    "lží: lži,\r"
    "zatracené lži\r"
    "a statistika.",

    "Říká se, že peníze\r"
    "štěstí nepřinesou.\r"
    "Rád bych si to\r"
    "osobně ověřil.",

    "Hloupost je\r"
    "rozdělena spravedlivě:\r"
    "každý si myslí, že\r"
    "jí má nejméně.",

    "Nejste-li úspěšní,\r"
    "zkuste to znovu.\r"
    "A ještě jednou.\r"
    "Pak to vzdejte, nemá\r"
    "smysl to přehánět.",

    "Nikdy se nezabavuj\r"
    "hádkou s hlupákem.\r"
    "Stáhne tě na svou\r"
    "úroveň a porazí tě\r"
    "zkušeností.",

    "Skutečný milovník\r"
    "není ten, kdo svede\r"
    "tisíc žen, ale ten,\r"
    "kdo jedné tisíckrát\r"
    "vynese koš.",

    "Život lze správně\r"
    "pochopit jen zpětně.\r"
    "Proto mají babičky\r"
    "vždycky pravdu.",

    "Sex je dědičný. Pokud\r"
    "ho neměli tvoji rodiče,\r"
    "existuje jistá\r"
    "pravděpodobnost, že\r"
    "ho nebudeš mít ani ty",

    "Existují věci lepší\r"
    "než peníze. Bohužel\r"
    "se za ně musí platit.",
};
