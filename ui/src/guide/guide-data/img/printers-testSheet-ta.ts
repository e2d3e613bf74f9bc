import { testSheet } from '../drawings';

export default testSheet("வெளிக்கோடு, குறுக்குக் கோடுகள், அளவுகோலுடன் சோதனைப் பக்கம்", ["சோதனைப் பக்கம்", "முன் விளிம்பு"]);
