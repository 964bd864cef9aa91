// Loads generated LocaleElements bundles and tries them the way java.text
// uses them. Arguments: LOCALE or LOCALE:hex,hex,... (characters to sort with
// the bundle's collation rules). Prints one line per finding:
//   patterns LOCALE ok | patterns LOCALE bad KEY[i] "pattern" message
//   sorted LOCALE hex hex ...
//   ampm LOCALE hex hex ...
import java.text.Collator;
import java.text.DecimalFormat;
import java.text.RuleBasedCollator;
import java.text.SimpleDateFormat;
import java.util.Arrays;
import java.util.ListResourceBundle;
import java.util.Locale;

public class CheckBundles {
    static String hex(String s) {
        StringBuilder b = new StringBuilder();
        for (char c : s.toCharArray()) b.append(b.length() == 0 ? "" : ",").append(Integer.toHexString(c));
        return b.toString();
    }

    public static void main(String[] args) throws Exception {
        String root = ((RuleBasedCollator) Collator.getInstance(Locale.ROOT)).getRules();
        for (String arg : args) {
            String[] parts = arg.split(":", 2);
            String locale = parts[0];
            ListResourceBundle bundle = (ListResourceBundle) Class
                    .forName("java.text.resources.LocaleElements_" + locale)
                    .getDeclaredConstructor().newInstance();
            boolean ok = true;
            String[] numbers = (String[]) bundle.getObject("NumberPatterns");
            for (int i = 0; i < numbers.length; ++i) {
                try {
                    new DecimalFormat(numbers[i]);
                } catch (Exception e) {
                    ok = false;
                    System.out.println("patterns " + locale + " bad NumberPatterns[" + i + "] \"" + numbers[i] + "\" " + e.getMessage());
                }
            }
            String[] dates = (String[]) bundle.getObject("DateTimePatterns");
            for (int i = 0; i < dates.length; ++i) {
                try {
                    if (i < 8) new SimpleDateFormat(dates[i], Locale.ROOT);
                } catch (Exception e) {
                    ok = false;
                    System.out.println("patterns " + locale + " bad DateTimePatterns[" + i + "] \"" + dates[i] + "\" " + e.getMessage());
                }
            }
            if (ok) System.out.println("patterns " + locale + " ok");
            String[] ampm = (String[]) bundle.getObject("AmPmMarkers");
            System.out.println("ampm " + locale + " " + hex(ampm[0]));
            if (parts.length == 2) {
                String rules = (String) bundle.getObject("CollationElements");
                RuleBasedCollator collator = new RuleBasedCollator(root + rules);
                String[] hexes = parts[1].split(",");
                String[] letters = new String[hexes.length];
                for (int i = 0; i < hexes.length; ++i)
                    letters[i] = String.valueOf((char) Integer.parseInt(hexes[i], 16));
                Arrays.sort(letters, collator);
                StringBuilder line = new StringBuilder("sorted " + locale);
                for (String l : letters) line.append(' ').append(Integer.toHexString(l.charAt(0)));
                System.out.println(line);
            }
        }
    }
}
