// Prints the keys whose rules java.text.RuleBasedCollator accepts after the
// root rules. Input lines: key, a blank, the rules as hexadecimal UTF-16 units.
import java.nio.file.Files;
import java.nio.file.Path;
import java.text.Collator;
import java.text.RuleBasedCollator;
import java.util.Locale;

public class CheckRules {
    public static void main(String[] args) throws Exception {
        String root = ((RuleBasedCollator) Collator.getInstance(Locale.ROOT)).getRules();
        for (String line : Files.readAllLines(Path.of(args[0]))) {
            int blank = line.indexOf(' ');
            if (blank < 0) continue;
            String key = line.substring(0, blank);
            String hex = line.substring(blank + 1);
            StringBuilder rules = new StringBuilder();
            for (int i = 0; i + 4 <= hex.length(); i += 4)
                rules.append((char) Integer.parseInt(hex.substring(i, i + 4), 16));
            try {
                new RuleBasedCollator(root + rules);
                System.out.println(key);
            } catch (Exception e) {
                System.err.println(key + ": " + e.getMessage());
            }
        }
    }
}
